#!/usr/bin/env bash
# Plays of the arcade samples through the real host and library: ./arcade_play.sh CASE [SIZE]. ctest gives
# HOST_LAUNCHER and APPS (the built samples); SHOTS, when set, keeps the screenshots there.
set -euo pipefail

source "$(dirname "$0")/sample_play_lib.sh"

# The text shown just after a picture in the last tree (the figure under a score box, the coin counter's).
after() { # PICTURE
    python3 - "$work/out" "$1" <<'PY'
import json, sys
tree = json.loads(open(sys.argv[1]).read().splitlines()[-1])
nodes = tree["nodes"]
for i, node in enumerate(nodes):
    if node.get("picture") == sys.argv[2]:
        for later in nodes[i + 1:]:
            if "text" in later:
                print(later["text"].replace(",", ""))
                sys.exit(0)
PY
}

screen() {
    python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).read().splitlines()[-1])["screen"])' "$work/out"
}

# The first arrival of a day pays the daily reward; its popup is answered before anything else.
arrive() { # SCREEN
    echo "expect $1 20
wait 3
expect \"Daily Rewards!\" 3
wait 0.5
tap buttonOK
wait 1.5"
}

# Twin Boats: the learn mode the first time, then a round played by looking at the screen: it scores, goes to the
# background and loses its context, loses, buys a continue, loses again, and keeps its best score over a restart.
case_splitrun_round() {
    play splitrun "$(arrive LayerGameSplitRun)
shot $shots/splitrun_title_$size.png
tree"
    local coins best
    coins=$(after coin)
    python3 "$(dirname "$0")/boats_player.py" "$HOST_LAUNCHER" "$APPS/splitrun" "$shots" -- --data "$data" \
        --size "$size" >"$work/out" 2>"$work/err" || fail "the round was not played through"
    [ "$(after coin)" = $((coins - 100)) ] || fail "the continue left $(after coin) coins of $coins"
    play splitrun "expect LayerGameSplitRun 20
wait 4
shot $shots/splitrun_restart_$size.png
tree"
    best=$(after box_best_score)
    [ -n "$best" ] && [ "$best" -ge 4 ] || fail "the best score after a restart is ${best:-none}, not 4 or more"
}

# A flying game: a round flown by looking at the screen, through the background, a lost context, a bought
# continue and a final loss; the best score after a restart.
flying_round() { # APP NAME CHARACTERS POLE BEST-BOX SCREEN
    play "$1" "$(arrive "$6")
shot $shots/$2_title_$size.png
tree"
    local coins best
    coins=$(after coin)
    python3 "$(dirname "$0")/flyer_player.py" "$HOST_LAUNCHER" "$APPS/$1" "$shots" "$2" "$3" "$4" -- --data "$data" \
        --size "$size" >"$work/out" 2>"$work/err" || fail "the round was not flown through"
    [ "$(after coin)" -le $((coins - 100)) ] || fail "the continue left $(after coin) coins of $coins"
    play "$1" "expect $6 20
wait 4
tree"
    best=$(after "$5")
    [ -n "$best" ] && [ "$best" -ge 4 ] || fail "the best score after a restart is ${best:-none}, not 4 or more"
}
case_bird_round() { flying_round bird bird puffin,puffin_wing_up post box_best LayerGameJumpyBird; }
case_ball_round() { flying_round ball ball ball,ball_squash stone_column tag_best LayerGameBouncyBall; }

# The launcher opens Twin Boats as a sub-app; its leave popup goes back to the launcher, which opens it again.
case_splitrun_leave() {
    play launcher "$(arrive LayerMenu)
tap box_splitrun
wait 0.2
expect LayerGameSplitRun 30
wait 3
back
expect \"Close Application\" 3
wait 0.5
tap buttonOK
wait 0.2
expect LayerMenu 10
wait 2
tap box_splitrun
wait 0.2
expect LayerGameSplitRun 30
wait 3
tree"
    [ "$(screen)" = LayerGameSplitRun ] || fail "Twin Boats did not open again"
}

"case_$1"
