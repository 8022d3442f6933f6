#!/bin/sh
# end_of_play.sh RINGSTEP CMAKE SOURCE_DIR WORK_DIR
# Plays song 2 three times in one fresh save folder, headless and logic only,
# driven by input scripts, and checks what follows each play: the first
# finish shows the first-win gift, whose claim leads home with the tickets;
# the next finish shows the result popup with the play's score, and "Next"
# starts the next song; a play lost with lives on offers the revive, and
# declining it ends in the result popup. In a save with no tickets the revive
# goes for a rewarded ad, and the play goes on.
set -u
ringstep=$1 cmake=$2 source=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
failed=0

# run NAME AUTOPLAY SCRIPT-LINES...: one play driven by the script; fails the test on a non-zero exit.
run() {
    name=$1 autoplay=$2
    shift 2
    printf '%s\n' "$@" > "$work/$name.script"
    "$ringstep" --headless --no-render --song 2 --autoplay "$autoplay" --data-dir "${data:-$work/data}" \
        --device-id test-device --log-file "$work/$name.log" --input-script "$work/$name.script" \
        > "$work/$name.out" 2>&1
    code=$?
    [ $code -eq 0 ] || { echo "$name: exit $code"; tail -5 "$work/$name.out"; exit 1; }
}
# expect DUMP PATTERN WHAT: the texts of a dump hold a line matching PATTERN.
expect() {
    "$cmake" -DDUMP="$work/$1.json" -DOUT="$work/$1.txt" -DTEXTS=ON -P "$source/../driver/dump_outline.cmake" ||
        exit 1
    grep -q -- "$2" "$work/$1.txt" || { echo "$1: $3"; cat "$work/$1.txt"; failed=1; }
}

# The score a perfect play of song 2 reaches, from a play of its own.
"$ringstep" --headless --no-render --song 2 --autoplay perfect --data-dir "$work/score-data" \
    --device-id test-device --log-file "$work/score.log" --report "$work/score.json" > "$work/score.out" 2>&1 ||
    { echo "score run failed"; exit 1; }
score=$(sed -n 's/.*"score":\([0-9]*\).*/\1/p' "$work/score.json")
perfect=$(sed -n 's/.*"perfect":\([0-9]*\).*/\1/p' "$work/score.json")
[ -n "$score" ] && [ -n "$perfect" ] || { echo "no score in the report"; exit 1; }

run gift perfect "wait GiftEndLevelPopup 150" "at +0.5 dump-ui $work/gift.json" "at +0 click ClaimBtn" \
    "wait HomeMenu 10" "at +0.5 dump-ui $work/home.json" "at +0 quit"
expect gift "^screen GiftEndLevelPopup " "the first finish shows no gift"
expect gift "/GiftEndLevelPopup/.*/TextCount = x3$" "the gift shows no ticket count"
expect home "^screen HomeMenu " "the claim does not lead home"

run result perfect "wait WinPopup 150" "at +4.5 dump-ui $work/result.json" "at +0 click NextSongBtn" \
    "wait-log \"Scene GamePlay is loading\" 10" "wait CountDownPopup 10" "at +0.3 dump-ui $work/next.json" \
    "at +0 quit"
expect result "^screen WinPopup " "a later finish shows no result popup"
expect result "^text Canvas/Popup/WinPopup/Content/TextScore = $score$" "the result does not show the score $score"
expect result "/MusicTabBar/Perfect/Count = x$perfect$" "the result does not count $perfect Perfect taps"
expect result "/SkinProgress/.*/Percent = 50%$" "the reward track did not reach 50 %"
expect next "^screen CountDownPopup " "Next did not start a song"

run decline miss "wait RevivePopup 60" "at +2.5 dump-ui $work/revive.json" "at +0 click NoThanksBtn" \
    "wait WinPopup 10" "at +0.5 dump-ui $work/lost.json" "at +0 quit"
expect revive "^button .*/RevivePopup/.*/NoThanksBtn = " "the revive offers no decline after 2 s"
expect lost "^screen WinPopup " "declining does not end in the result popup"
grep -q "^screen RevivePopup " "$work/lost.txt" && { echo "the revive popup is still up"; failed=1; }
# A save whose tutorial is behind it and that holds no ticket.
data="$work/ad-data"
"$ringstep" --headless --no-render --song 2 --autoplay perfect --seconds 10 --data-dir "$data" \
    --device-id test-device --log-file "$work/ad-tutorial.log" > /dev/null 2>&1 || { echo "tutorial run failed"; exit 1; }
run revived miss "wait RevivePopup 60" "at +0.5 click ReviveAdsBtn" "wait-log \"game_screen :PopupPause\" 30" \
    "at +1 dump-ui $work/revived.json" "at +0 quit"
expect revived "^screen GamePlayMenu " "the revived play shows no play screen"
grep -q "^screen RevivePopup \|^screen WinPopup " "$work/revived.txt" && { echo "the ad did not revive the play"; failed=1; }
grep -q "Log event: level_end" "$work/revived.log" && { echo "the revived play ended"; failed=1; }
exit $failed
