#!/bin/sh
# pause_dumps.sh RINGSTEP CMAKE SOURCE_DIR WORK_DIR MODE...
# Runs the pause script once per mode (headless, no-render, window) with a
# fresh save folder each, and fails unless every run pauses the play from its
# pause button and dumps the same screens, paths and rects. "window" runs
# under Xvfb; without xvfb-run the test is skipped (exit 77).
set -u
ringstep=$1 cmake=$2 source=$3 work=$4
shift 4
rm -rf "$work" && mkdir -p "$work" || exit 1
first=""
for mode in "$@"; do
    case $mode in
    headless) run="\"$ringstep\" --headless" ;;
    no-render) run="\"$ringstep\" --headless --no-render" ;;
    window)
        command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed; skipped"; exit 77; }
        run="xvfb-run -a -s '-screen 0 1280x1024x24' \"$ringstep\"" ;;
    *) echo "unknown mode $mode"; exit 1 ;;
    esac
    sed "s#DUMP#$work/$mode.json#" "$source/pause.script" > "$work/$mode.script"
    eval "$run --song 2 --data-dir '$work/$mode-data' --device-id test-device --log-file '$work/$mode.log' \
        --input-script '$work/$mode.script'" > "$work/$mode.out" 2>&1
    code=$?
    if [ $code -ne 0 ]; then
        echo "$mode: exit $code"; tail -5 "$work/$mode.out"; exit 1
    fi
    "$cmake" -DDUMP="$work/$mode.json" -DOUT="$work/$mode.outline" -P "$source/dump_outline.cmake" || exit 1
    grep -q "button Canvas/Menu/GamePlayMenu/ContinueBtn" "$work/$mode.outline" ||
        { echo "$mode: the play is not paused (no continue button)"; cat "$work/$mode.outline"; exit 1; }
    if [ -z "$first" ]; then
        first=$mode
    elif ! diff "$work/$first.outline" "$work/$mode.outline"; then
        echo "$mode and $first dump different screens"; exit 1
    fi
done
