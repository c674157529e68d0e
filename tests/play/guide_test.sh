#!/usr/bin/env bash
# Plays of the guide screen through the real host and library: ./guide_test.sh CASE [SIZE]. ctest gives
# HOST_LAUNCHER and COMMON (the built common assets); SHOTS, when set, keeps the screenshots there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/play_lib.sh"

# The fixture app, with its steps' pictures and sounds taken from the common assets under names of its own.
app=$work/apps/guide_steps
mkdir -p "$work/apps"
cp -r "$here/apps/guide_steps" "$app"
for pair in coins_pile:ITEM1_1_STEP1 product_rewards:ITEM1_1_STEP2 popup:ITEM1_2_STEP1; do
    cp "$COMMON/${pair%%:*}.png" "$app/${pair#*:}.png"
done
cp "$COMMON/coins.mp3" "$app/guide_chime.mp3"
cp "$COMMON/click1.mp3" "$app/guide_bell.mp3"

play() { # SCRIPT-TEXT [host options...]
    printf '%s\n' "$1" >"$work/play"
    shift
    "$HOST_LAUNCHER" "$app" --headless --fresh --script "$work/play" "$@" >"$work/out" 2>"$work/err" ||
        fail "the run failed"
}

# The centre x of the named picture in the n-th tree line of the output.
picture_centre() { # NAME LINE
    sed -n "${2}p" "$work/out" | python3 -c '
import json, sys
tree = json.load(sys.stdin)
boxes = [n["box"] for n in tree["nodes"] if n.get("picture") == sys.argv[1]]
print(round(boxes[-1][0] + boxes[-1][2] / 2) if boxes else "none")' "$1"
}

# A cold start into the first level's guide: its auto-play sound and title come in, the second step is paged to and
# tapped, the back key returns to the menu, and the next visit shows the second step first.
case_cold_start_and_back() {
    local size=${1:-640x960}
    # The scene's own points: the design size, whatever the window.
    local width=640 height=960
    play "expect LayerMenu 15
wait 5
tap 1
expect LayerGuide 15
wait 1.5
shot $shots/guide_step1_$size.png
tree
down 0 $((width * 3 / 4)) $((height / 2))
move 0 $((width / 2)) $((height / 2))
move 0 $((width / 4)) $((height / 2))
move 0 $((width / 8)) $((height / 2))
up 0
wait 1
shot $shots/guide_step2_$size.png
tree
tap $((width / 2)) $((height * 3 / 5))
wait 0.5
back
expect LayerMenu 5
wait 1
tap 1
expect LayerGuide 15
wait 1.5
tree" --size "$size"
    grep -q '"screen":"LayerGuide"' "$work/out" || fail "the guide did not show"
    grep -q '"text":"Knots"' "$work/out" || fail "no title"
    grep -q 'guide_chime.mp3' "$work/err" || fail "the level's sound was not fetched"
    grep -q 'host: .*openURL("https://example.org/knots")' "$work/err" || fail "the second step's link did not open"
    [ "$(picture_centre ITEM1_1_STEP1 1)" = $((width / 2)) ] || fail "the first step is not in front at first"
    [ "$(picture_centre ITEM1_1_STEP2 2)" = $((width / 2)) ] || fail "paging did not bring the second step"
    [ "$(picture_centre ITEM1_1_STEP2 3)" = $((width / 2)) ] || fail "the next visit does not show the second step"
    if grep -q 'guide: ' "$work/err"; then fail "the guide complained: $(grep 'guide: ' "$work/err")"; fi
}

"case_$1" "${@:2}"
