#!/usr/bin/env bash
# Plays of the built sample apps through the real host and library: ./samples_play.sh CASE [SIZE]. ctest gives
# HOST_LAUNCHER and APPS (the built samples); SHOTS, when set, keeps the screenshots there.
set -euo pipefail

source "$(dirname "$0")/sample_play_lib.sh"

# The number that the coin counter shows, from the last tree printed.
balance() {
    python3 - "$work/out" <<'EOF'
import json, sys
tree = json.loads(open(sys.argv[1]).read().splitlines()[-1])
nodes = tree["nodes"]
# The counter's figure is the text just after its coins.
for i, node in enumerate(nodes):
    if node.get("picture") == "coin" and i + 1 < len(nodes) and "text" in nodes[i + 1]:
        print(nodes[i + 1]["text"].replace(",", ""))
        break
EOF
}

shows() { # NAME: a picture or text of the last tree
    python3 - "$work/out" "$1" <<'EOF'
import json, sys
tree = json.loads(open(sys.argv[1]).read().splitlines()[-1])
sys.exit(0 if any(n.get("picture") == sys.argv[2] or n.get("text") == sys.argv[2] for n in tree["nodes"]) else 1)
EOF
}

# The first arrival of a day pays the daily reward; its popup is answered before anything else.
arrive="expect LayerMenu 20
wait 4
expect \"Daily Rewards!\" 3
wait 0.5
tap buttonOK
wait 1"
# A later start of the same day: the menu, with no popup.
again="expect LayerMenu 20
wait 5"
# From the guide's menu to the level page of its first theme.
to_levels="tap \"Hats and boats\"
wait 0.2
expect LayerMenu 20
wait 1.5"
# From the menu to the shop, through the coin counter.
to_shop="tap coins_bk
wait 0.2
expect LayerShop 5
wait 1.5"

# A cold start of the guide, into a level's first step, a swipe to the next, and back to the level page.
case_guide_step_and_back() {
    play guide "$arrive
shot $shots/guide_menu_$size.png
$to_levels
shot $shots/guide_levels_$size.png
tap tile_hat
wait 0.2
expect LayerGuide 20
wait 1.5
shot $shots/guide_step1_$size.png
tree
down 0 500 480
move 0 300 480
move 0 100 480
up 0
wait 1
shot $shots/guide_step2_$size.png
back
wait 0.2
expect LayerMenu 5
wait 1.5
shot $shots/guide_back_$size.png
tree"
    grep -q 'content: GET /Partners/VUD/WINDLEHARBOR/ITEM1/ITEM1_1_STEP1@hd.png 200\|ITEM1_1_STEP1' "$work/err" ||
        fail "the step pictures were not fetched"
    shows tile_hat || fail "back did not return to the level page"
}

# A locked level bought with coins stays bought, and paid for, after a restart.
case_unlock_and_restart() {
    play guide "$arrive
$to_levels
tree"
    local before
    before=$(balance)
    shows lock_box_small || fail "the boat is not locked at first"
    play guide "$again
$to_levels
tap tile_boat
expect \"Confirm Unlock!\" 3
wait 0.5
shot $shots/unlock_confirm_$size.png
tap buttonOK
wait 2
shot $shots/unlocked_$size.png
home"
    play guide "$again
$to_levels
tree"
    shows lock_box_small && fail "the boat is locked again after a restart"
    [ "$(balance)" = $((before - 50)) ] || fail "the balance is $(balance), not $before less 50"
}

# The shop opened from the coin counter; a rewarded video pays its coins through the host.
case_shop_video_payout() {
    play guide "$arrive
tree"
    local before
    before=$(balance)
    play guide "$again
$to_shop
shot $shots/shop_$size.png
down 0 500 480
move 0 300 480
move 0 100 480
up 0
wait 1
tap product_rewards
wait 1
shot $shots/shop_paid_$size.png
tap buttonX
wait 0.2
expect LayerMenu 5
wait 1
tree"
    grep -q 'host: .*QVNVideoWrapper' "$work/err" || fail "no video was asked of the host"
    [ "$(balance)" = $((before + 30)) ] || fail "the balance is $(balance), not $before and 30"
}

# The shop's share row posts through the host and pays its reward once the popup is answered.
case_shop_share_reward() {
    play guide "$arrive
tree"
    local before
    before=$(balance)
    play guide "$again
$to_shop
tap product_facebook
expect \"Sharing on Facebook\" 5
wait 0.5
shot $shots/shop_shared_$size.png
tap buttonOK
wait 1
tree"
    grep -q 'host: QVNFacebook\.' "$work/err" || fail "nothing was posted through the host"
    [ "$(balance)" = $((before + 50)) ] || fail "the balance is $(balance), not $before and 50"
}

# The launcher opens the guide as a sub-app, which starts on its own menu.
case_sub_app() {
    play launcher "$arrive
shot $shots/launcher_$size.png
tap \"Fold It!\"
wait 0.2
expect LayerLoading 5
expect \"Hats and boats\" 20
wait 1.5
shot $shots/sub_app_$size.png
tree"
    grep -q 'GET /Partners/VUD/guide/settings.xml 200' "$work/err" || fail "the sub-app's settings were not fetched"
    shows "Hats and boats" || fail "the sub-app's menu did not open"
}

# With the server down the guide opens on what it ships; a level whose pictures live on the server offers a retry.
case_server_down() {
    play guide "$arrive
shot $shots/offline_menu_$size.png
tap \"Hats and boats\"
wait 0.2
expect \"Connection failed!\" 20
wait 0.5
shot $shots/offline_level_$size.png
tree" --server "http://127.0.0.1:9/Partners/"
    shows btn_retry || fail "no retry button"
}

"case_$1"
