#!/bin/sh
# Installs the build into a fresh prefix and plays a song from there, with a
# home of its own, so that only what was installed can be found.
#   install_and_play.sh CMAKE BUILD_DIR CHECK_SCRIPT WORK_DIR
set -eu
cmake=$1 build=$2 check=$3 work=$4
prefix="$work/prefix"
rm -rf "$work" && mkdir -p "$work/home"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt"
for file in bin/ringstep bin/ringstep-author share/ringstep/Resources/Tables/DataSong.json \
    share/applications/ringstep.desktop share/icons/hicolor/scalable/apps/ringstep.svg; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
grep -q '^Exec=ringstep$' "$prefix/share/applications/ringstep.desktop"

# The installed programs run from elsewhere: no source tree, no build tree.
cd "$work"
export HOME="$work/home"
unset XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME XDG_CACHE_HOME RINGSTEP_DATA_DIR
"$prefix/bin/ringstep" --headless --no-render --song 3 --autoplay perfect --report "$work/report.json" \
    --seconds 400 --device-id test-device 2>"$work/stderr.txt"
"$cmake" -DREPORT="$work/report.json" -DSONG=3 -DRESULT=finished -DALL_PERFECT=ON -P "$check"
grep -q "content in '$prefix/share/ringstep'" "$HOME/.local/state/ringstep/logs/ringstep.log" || {
    echo "the log is not in ~/.local/state/ringstep/logs or names another content folder"; exit 1; }
[ -d "$HOME/.local/share/ringstep" ] || { echo "no save folder under ~/.local/share/ringstep"; exit 1; }
"$prefix/bin/ringstep-author" --version | grep -q '^ringstep-author '
"$prefix/bin/ringstep-author" check-content --only tables >"$work/check.txt"

# --content-dir still wins over the installed content.
"$prefix/bin/ringstep" --headless --frames 2 --content-dir "$work/none" 2>/dev/null && {
    echo "a missing --content-dir was accepted"; exit 1; }
exit 0
