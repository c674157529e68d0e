#!/usr/bin/env bash
# Plays of the loading screen through the real host and library: ./play_test.sh CASE. ctest gives HOST_LAUNCHER
# and COMMON (the built common assets); SHOTS, when set, keeps the screenshots there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/play_lib.sh"
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}

# The fixture app with its pictures and sound taken from the common assets under names of its own, so that
# only the server has them; the shipped copy of the settings names a picture that ships in assets/.
app=$work/apps/harbour
mkdir -p "$work/apps"
cp -r "$here/apps/harbour" "$app"
for pair in coin:harbour_sky coins_pile:harbour_boat popup:harbour_bell; do
    cp "$COMMON/${pair%%:*}.png" "$app/${pair#*:}.png"
    cp "$COMMON/${pair%%:*}@hd.png" "$app/${pair#*:}@hd.png"
done
cp "$COMMON/coins.mp3" "$app/harbour_tide.mp3"
cp "$COMMON/coin_big.png" "$app/assets/harbour_shipped.png"
cp "$COMMON/coin_big@hd.png" "$app/assets/harbour_shipped@hd.png"
served="settings.xml harbour_tide.mp3 harbour_sky@hd.png harbour_boat@hd.png harbour_bell@hd.png"

play() { # SCRIPT-TEXT [host options...]
    local script=$1
    shift
    printf '%s\n' "$script" >"$work/play"
    "$HOST_LAUNCHER" "$app" --headless --fresh --script "$work/play" "$@" >"$work/out" 2>"$work/err" ||
        fail "the run failed"
}

flaky_server() { # FILE TIMES
    python3 "$here/flaky_server.py" "$app" --address-file "$work/address" --fail "$1" --times "$2" \
        2>"$work/server.log" &
    server_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/address" ] && return
        sleep 0.05
    done
    fail "the test server did not start"
}

# Loading ends by saying so and handing over to the app's menu.
expect_done() {
    grep -q 'Download Completed.' "$work/out" || fail "no completion shown: $(cat "$work/out")"
    grep -q 'app type: GUIDE' "$work/err" || fail "routing was not asked for the next screen"
    if grep -q 'routing: no scene' "$work/err"; then fail "no screen after loading"; fi
    grep -q '"screen":"LayerMenu"' "$work/out" || fail "the menu did not open: $(tail -c 300 "$work/out")"
}

# A cold start fetches the settings and every file that they name from the host's own server, with progress.
case_cold_start() {
    play "expect LayerLoading 3
shot $shots/cold_start.png
expect \"Download Completed.\" 10
tree
expect LayerMenu 5
tree"
    for name in $served; do
        grep -q "content: GET /Partners/VUD/WINDLEHARBOR/$name 200" "$work/err" || fail "$name was not fetched"
    done
    expect_done
}

# The third file fails twice and is fetched at the third try, without a button.
case_retry() {
    flaky_server harbour_boat@hd.png 2
    play "expect \"Download Completed.\" 10
tree
expect LayerMenu 5
tree" --server "$(cat "$work/address")"
    [ "$(grep -c 'GET /Partners/VUD/WINDLEHARBOR/harbour_boat@hd.png 404' "$work/server.log")" = 2 ] ||
        fail "no retries: $(cat "$work/server.log")"
    grep -q 'harbour_boat@hd.png 200' "$work/server.log" || fail "the retry did not fetch it"
    expect_done
}

# Three failures in a row show the retry button; pressing it fetches the file; in both download modes and at
# both sizes, with screenshots of the screen in progress and after the failure.
retry_button() { # MODE SIZE
    local mode=$1 size=$2
    sed -i "s|<key>APP_LOADING_SYNC_DOWNLOAD</key><string>NO</string>|<key>APP_LOADING_SYNC_DOWNLOAD</key><string>$mode</string>|" \
        "$app/settings.xml" "$app/assets/OFFLINE/settings.xml"
    local picture=harbour_bell@hd.png
    [ "$size" = 320x480 ] && picture=harbour_bell.png
    flaky_server "$picture" 3
    play "wait 1.2
shot $shots/progress_${mode}_$size.png
expect \"Connection failed!\" 10
wait 0.6
shot $shots/failed_${mode}_$size.png
tree
tap btn_retry
expect \"Download Completed.\" 10
tree
expect LayerMenu 5
tree" --server "$(cat "$work/address")" --size "$size"
    [ "$(grep -c "$picture 404" "$work/server.log")" = 3 ] || fail "not three failures: $(cat "$work/server.log")"
    grep -q "$picture 200" "$work/server.log" || fail "the retry button did not fetch it"
    grep -q '"text":"Connection failed!"' "$work/out" || fail "no failure text"
    grep -q '"picture":"btn_retry"' "$work/out" || fail "no retry button"
    expect_done
}
case_retry_button_async() { retry_button NO 640x960; }
case_retry_button_sync() { retry_button YES 640x960; }
case_retry_button_small() { retry_button NO 320x480; }

# No server: the shipped settings are used, with what ships beside them.
case_offline() {
    play "expect \"Download Completed.\" 10
tree
expect LayerMenu 5
tree" --server "http://127.0.0.1:9/Partners/"
    grep -q 'using the previous settings' "$work/err" || fail "no fall-back to the shipped settings"
    expect_done
}

"case_$1"
