#!/usr/bin/env bash
# Plays of the menu through the real host and library: ./menu_play.sh CASE. ctest gives HOST_LAUNCHER; SHOTS, when
# set, keeps the screenshots there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$here/play_lib.sh"
# KEEP, when set, keeps the work folder for a look afterwards.
cleanup() { [ -n "${KEEP:-}" ] || rm -rf "$work"; }

# The fixture app, built as the samples are: its pictures from its sheet, beside the common set.
mkdir -p "$work/content"
ln -s "$source_dir/content/common" "$work/content/common"
cp -r "$here/apps/quayside" "$work/content/quayside"
python3 -B "$source_dir/tools/content/build_content.py" --source "$work/content" --build "$work/built" \
    --sample quayside >/dev/null 2>"$work/build.log" || fail "the fixture did not build: $(cat "$work/build.log")"
app=$work/built/apps/quayside

play() { # SCRIPT-TEXT [host options...]
    printf '%s\n' "$1" >"$work/play"
    shift
    "$HOST_LAUNCHER" "$app" --headless --data "$work/data" --script "$work/play" "$@" >"$work/out" 2>"$work/err" ||
        fail "the run failed"
}
# How often a picture shows at full strength in the Nth tree of the run (a lock that has faded out is not there).
pictures() { # N NAME
    sed -n "${1}p" "$work/out" | grep -o "\"picture\":\"$2\"[^}]*\"opacity\":255" | wc -l
}
has_text() { # N TEXT
    sed -n "${1}p" "$work/out" | grep -q "\"text\":\"$2\""
}

# The walk of a new player: the intro, a sub-menu and back, a page of levels with one bought, an item bought
# with the coins left; then the next start finds both still open and the balance spent, and the back key at the
# root closes the app.
case_walk() {
    play "wait 7
shot $shots/root.png
tree
tap Boats
wait 2
shot $shots/sub_menu.png
tree
back
wait 2
tap Knots
wait 2
tap 2
wait 1
shot $shots/level_confirm.png
tap buttonOK
wait 2
shot $shots/levels.png
tree
back
wait 2
tap 600 480
wait 1
shot $shots/item_confirm.png
tap buttonOK
wait 0.4
shot $shots/unlocking.png
wait 2
tree"
    [ "$(pictures 1 padlock)" = 2 ] || fail "the root menu shows $(pictures 1 padlock) locks, not 2"
    has_text 1 150 || fail "the balance is not shown"
    has_text 1 "9 to unlock" || fail "the lighthouse does not say how many levels are left"
    has_text 2 Sail && has_text 2 Row || fail "the sub-menu does not show its two items"
    # Levels 3 to 6 of the first page and the whole second page.
    [ "$(pictures 3 padlock_small)" = 10 ] || fail "not 10 locked levels: $(pictures 3 padlock_small) locks"
    has_text 3 130 || fail "the level was not paid"
    has_text 4 30 || fail "the item was not paid"

    play "wait 7
tree
tap Knots
wait 2
tree
back
wait 2
back
wait 1"
    [ "$(pictures 1 padlock)" = 1 ] || fail "after a restart the bought item is locked again"
    has_text 1 30 || fail "after a restart the balance is not what was left"
    [ "$(pictures 2 padlock_small)" = 10 ] || fail "after a restart the bought level is locked again"
    grep -q 'host: .*closeGame\|host: .*finish' "$work/err" || fail "the back key at the root did not close the app"
}

# The root menu and a page of levels in the two other window shapes.
sizes() { # SIZE
    play "wait 7
shot $shots/root_$1.png
tree
tap Knots
wait 2
shot $shots/levels_$1.png
tree" --size "$1"
    has_text 1 Quayside || fail "no title at $1"
    sed -n 2p "$work/out" | grep -q '"text":"6"' || fail "no sixth level at $1"
}
case_small() { sizes 320x480; }
case_wide() { sizes 960x640; }

"case_$1"
