#!/usr/bin/env bash
# The README's screenshot strip: one telling screen of each of eight samples, played through the desktop host on
# fresh data at a small window and written to docs/images/NAME.png.
#   tools/content/readme_shots.sh [SIZE]      (320x480 unless told: the smallest window the layouts are made for)
# Builds what is out of date in build/release first.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
size=${1:-320x480}
out=$root/docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
source tools/setup.sh

step "build"
[ -f build/release/build.ninja ] || cmake --preset release >&2
cmake --build --preset release -j "$(build_jobs)" --target windleharbor windleharbor_window windleharbor_host content >&2
mkdir -p "$out"

# Every sample greets a first start with the daily reward; the strip shows what lies behind it.
arrive="wait 4
expect \"Daily Rewards!\" 10
wait 1
tap buttonOK
wait 1.5"

# shot NAME SCRIPT: plays SCRIPT in sample NAME and keeps the picture that its last line takes.
shot() {
    local name=$1 script=$work/$1.txt
    printf '%s\n%s\nshot %s\n' "$arrive" "$2" "$out/$name.png" >"$script"
    step "$name"
    LIBGL_ALWAYS_SOFTWARE=1 build/release/host/windleharbor-host "build/apps/$name" --headless --size "$size" \
        --fresh --script "$script" >/dev/null 2>"$work/$name.log" || {
        tail -n 5 "$work/$name.log" >&2
        exit 1
    }
}

shot launcher "expect box_guide 10
wait 1"
shot guide "tap \"Hats and boats\"
wait 0.2
expect LayerMenu 20
wait 1.5
tap tile_hat
wait 0.2
expect LayerGuide 20
wait 2"
shot quiz "tap \"By the sea\"
wait 0.2
expect LayerMenu 20
wait 1.5
tap 1
wait 0.2
expect LayerQuiz 20
wait 2.5"
shot origami "tap card_world_garden
wait 3
tap 1
expect LayerOriKami 5
wait 1.5"
shot flow "tap \"First flows\"
wait 1.5
tap 1
expect LayerFlow 10
wait 3.5"
shot doors "tap menuitem1
wait 3"
shot bird "wait 2"
shot soccer "tap button_play
wait 0.2
expect QVNBiteSoccerGameScene 5
wait 5"
ls -l "$out" >&2
