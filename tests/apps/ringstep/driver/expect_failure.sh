#!/bin/sh
# expect_failure.sh RINGSTEP WORK_DIR NAME SCRIPT_TEXT EXIT_CODE MESSAGE
# Runs a headless game on a script (printf text) and fails unless it exits with
# EXIT_CODE and says MESSAGE on stderr.
set -u
ringstep=$1 work=$2 name=$3 text=$4 expected=$5 message=$6
mkdir -p "$work" || exit 1
printf "$text" > "$work/$name.script"
"$ringstep" --headless --data-dir "$work/$name-data" --device-id test-device --log-file "$work/$name.log" \
    --input-script "$work/$name.script" > /dev/null 2> "$work/$name.err"
code=$?
if [ $code -ne "$expected" ] || ! grep -qF -- "$message" "$work/$name.err"; then
    echo "exit $code (expected $expected); stderr:"
    grep -v '^\[info\]' "$work/$name.err"
    exit 1
fi
