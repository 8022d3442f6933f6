#!/bin/sh
# The start-up road from the command line, headless, on one data folder:
# a fresh start shows the splash's interstitial, the category picker and the
# first-song pick, and plays the song picked; a second start opens home with
# nothing over it; an offline start shows the no-internet panel.
# Usage: first_run_check.sh RINGSTEP RUN_DIR REMOTE_CONFIG
set -eu
bin=$1
d=$2
remote=$3
scripts=$(dirname "$0")/scripts
rm -rf "$d"
mkdir -p "$d"
run() { "$bin" --headless --width 64 --height 114 --device-id test-device --data-dir "$d/data" --log-file "$d/run.log" "$@"; }

run --remote-config "$remote" --input-script "$scripts/first_run.txt" --dump-ui "$d/first.json"
grep '"name":"ads"' "$d/data/analytics/events.jsonl" | grep '"interstitial"' | grep -q '"ShowSuccess"'
grep -q '"name": *"GamePlayMenu"' "$d/first.json"
grep -q 'Scene GamePlay is loading' "$d/run.log"

run --remote-config "$remote" --input-script "$scripts/second_start.txt" --dump-ui "$d/second.json"
grep -q '"name": *"HomeMenu"' "$d/second.json"
! grep -q 'SelectMusicCategoryPopup' "$d/second.json"

run --offline --frames 30 --dump-ui "$d/offline.json"
grep -q 'NO INTERNET' "$d/offline.json"
run --online --frames 30 --dump-ui "$d/online.json"
! grep -q 'NO INTERNET' "$d/online.json"
