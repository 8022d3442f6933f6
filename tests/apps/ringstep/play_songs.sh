#!/bin/sh
# Plays songs from the command line, logic only, and checks each report.
#   play_songs.sh RINGSTEP CMAKE CHECK_SCRIPT WORK_DIR MODE FIRST LAST [extra flags...]
# MODE perfect: each song reaches the finish with every node Perfect.
# MODE perfect-hard: the same in hard mode, on a save that has the first-run
#   tutorial behind it, so that the first node of each song is judged like any
#   other (the tutorial stops the game on it and marks it green).
# MODE miss: never tapping, each play is lost at the third miss (lives on), on
#   such a save too: the tutorial's own play revives its losses for free.
# MODE miss-finishes: never tapping, each play still reaches the finish (lives off).
set -u
ringstep=$1 cmake=$2 check=$3 work=$4 mode=$5 first=$6 last=$7
shift 7
failed=0
autoplay=perfect
case "$mode" in perfect*) ;; *) autoplay=miss ;; esac
shared_data=
if [ "$mode" = perfect-hard ] || [ "$mode" = miss ]; then
    shared_data="$work/$mode-data"
    rm -rf "$shared_data" && mkdir -p "$shared_data"
    "$ringstep" --headless --no-render --song "$first" --autoplay perfect --seconds 10 --data-dir "$shared_data" \
        --device-id test-device --log-file "$shared_data/tutorial.log" 2>/dev/null ||
        { echo "the tutorial play failed"; exit 1; }
    [ "$mode" = perfect-hard ] && set -- --hard "$@"
fi
song=$first
while [ "$song" -le "$last" ]; do
    dir="$work/$mode-$song"
    rm -rf "$dir" && mkdir -p "$dir"
    data="${shared_data:-$dir/data}"
    if ! "$ringstep" --headless --no-render --song "$song" --autoplay "$autoplay" --report "$dir/report.json" \
        --seconds 400 --data-dir "$data" --device-id test-device --log-file "$dir/ringstep.log" "$@" 2>"$dir/stderr.txt"; then
        echo "song $song: the run failed (see $dir)"; failed=1
    elif [ "$mode" != "${mode#perfect}" ]; then
        hard=OFF
        [ "$mode" = perfect-hard ] && hard=ON
        "$cmake" -DREPORT="$dir/report.json" -DSONG="$song" -DRESULT=finished -DALL_PERFECT=ON -DHARD=$hard \
            -P "$check" || failed=1
    elif [ "$mode" = miss ]; then
        "$cmake" -DREPORT="$dir/report.json" -DSONG="$song" -DRESULT=lost -DMISSES=3 -P "$check" || failed=1
    else
        "$cmake" -DREPORT="$dir/report.json" -DSONG="$song" -DRESULT=finished -P "$check" || failed=1
    fi
    song=$((song + 1))
done
exit $failed
