#!/usr/bin/env bash
# The desktop host's tests, one case per call: ./host_test.sh CASE. ctest gives HOST_LAUNCHER, WINDLEHARBOR_ENGINE
# (the stand-in library), JAVA and TEST_CLASSPATH.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=$work/apps/demo
mkdir -p "$app/assets"
echo '<settings/>' >"$app/settings.xml"
export WINDLEHARBOR_TEST_RECORD=$work/record
export XDG_DATA_HOME=$work/xdg

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The calls the library got, without the accelerometer samples that every frame repeats.
calls() { grep -v '^acceleration' "$WINDLEHARBOR_TEST_RECORD" || true; }

epoch() { date -d "$1" +%s; }

pixel() { "$JAVA" -cp "$TEST_CLASSPATH" com.windleharbor.host.PngPixel "$@"; }

# A whole run: a tap at the stand-in's target turns the window red and starts a pretend download that the step
# waits for; the tree is the only output; the calls arrive in order, the clock before the surface.
case_script_run() {
    cat >"$work/play" <<PLAY
clock 2026-01-31T13:30
# a comment, then a blank line

tilt 0.5 0 -0.8
tap 100 860
wait 0.5
type "hello there"
home
wait 1
return
lose-context
shot $work/shot.png
tree
PLAY
    "$HOST_LAUNCHER" "$app" --headless --data "$work/data" --script "$work/play" >"$work/out" 2>"$work/err" ||
        fail "the run failed: $(cat "$work/err")"
    local expected='{"screen":"TestScreen","size":[640,960],"nodes":[],"time":0.5167,"download_landed":0.0167}'
    [ "$(cat "$work/out")" = "$expected" ] || fail "standard output: $(cat "$work/out")"

    local start back
    start=$(epoch 2026-01-31T13:30)
    back=$(awk -v s="$start" 'BEGIN { printf "%.3f", s + 91 / 60 }')
    local port
    port=$(sed -n 's|^configure server=http://127.0.0.1:\([0-9]*\)/Partners/$|\1|p' "$WINDLEHARBOR_TEST_RECORD")
    [ -n "$port" ] || fail "no server address: $(calls)"
    diff <(calls) - <<CALLS || fail "the calls differ"
configure server=http://127.0.0.1:$port/Partners/
configure app=demo
configure writable=$work/data
configure resources=$app/assets:$(dirname "$(dirname "$(dirname "$HOST_LAUNCHER")")")/common
configure clock=$start.000
surface 640 960
touches 0 0:100,100
touches 2 0:100,100
type hello there
background
configure clock=$back
foreground
surface 640 960
background
shutdown
CALLS
    grep -qx 'acceleration 0.50 0.00 -0.80' "$WINDLEHARBOR_TEST_RECORD" || fail "no tilt"
    [ "$(pixel "$work/shot.png" 100 100)" = $'640 960\n255 0 0' ] || fail "the tap did not show: $(pixel "$work/shot.png" 100 100)"
    [ "$(pixel "$work/shot.png" 600 900 | tail -1)" = "255 0 0" ] || fail "the shot is not whole"
    # A cold start's figure, once, however often the run draws again.
    [ "$(grep -cE '^host: first frame drawn [0-9]+ ms after the process started$' "$work/err")" = 1 ] ||
        fail "the first frame was not logged once: $(grep 'first frame' "$work/err" || true)"
}

# Standard input is answered line by line, before it ends; its end closes the app.
case_script_input() {
    coproc HOST { "$HOST_LAUNCHER" "$app" --headless --fresh --script - 2>"$work/err"; }
    local line
    echo tree >&"${HOST[1]}"
    read -r -t 20 -u "${HOST[0]}" line || fail "no answer to the first tree: $(cat "$work/err")"
    [[ $line == *'"time":0.0000,'* ]] || fail "first tree: $line"
    printf 'tap target\nwait 0.25\ntree\n' >&"${HOST[1]}"
    read -r -t 20 -u "${HOST[0]}" line || fail "no answer to the second tree"
    [[ $line == *'"time":0.2667,'* ]] || fail "second tree: $line"
    local pid=$HOST_PID
    exec {HOST[1]}>&-
    wait "$pid" || fail "the run failed: $(cat "$work/err")"
    [ "$(calls | tail -2 | tr '\n' ' ')" = "background shutdown " ] || fail "not closed: $(calls)"
    grep -qx 'touches 0 0:100,100' "$WINDLEHARBOR_TEST_RECORD" || fail "tap by name missed"
}

# A wrong script line stops the run with one line naming it: before the app starts when the file is read, as
# soon as it is reached otherwise, and the app still closes as it should.
case_script_errors() {
    local line
    for line in 'bogus' 'wait' 'wait soon' 'wait -1' 'tap 1 2 3' 'tap 1 x' 'down 10 1 1' 'up' 'tilt 1 2' \
        'clock tomorrow' 'shot picture.jpg' 'host nothing' 'tap "open' 'expect' 'stats 1 2' 'type'; do
        printf 'wait 0.1\n%s\n' "$line" >"$work/play"
        rm -f "$WINDLEHARBOR_TEST_RECORD"
        if "$HOST_LAUNCHER" "$app" --headless --fresh --script "$work/play" >"$work/out" 2>"$work/err"; then
            fail "'$line' was taken"
        fi
        [ "$(wc -l <"$work/err")" = 1 ] || fail "'$line' gave: $(cat "$work/err")"
        grep -q '^windleharbor: script line 2: ' "$work/err" || fail "'$line' gave: $(cat "$work/err")"
        [ ! -e "$WINDLEHARBOR_TEST_RECORD" ] || fail "'$line' started the app"
    done
    for line in 'expect missing 0.2' 'tap missing' 'up 3' 'host nosuch.Class.nativeThing 1'; do
        printf 'wait 0.1\n%s\ntree\n' "$line" >"$work/play"
        rm -f "$WINDLEHARBOR_TEST_RECORD"
        if "$HOST_LAUNCHER" "$app" --headless --fresh --script "$work/play" >"$work/out" 2>"$work/err"; then
            fail "'$line' passed"
        fi
        tail -1 "$work/err" | grep -q '^windleharbor: script line 2: ' || fail "'$line' gave: $(cat "$work/err")"
        [ ! -s "$work/out" ] || fail "'$line' went on to the tree"
        [ "$(calls | tail -2 | tr '\n' ' ')" = "background shutdown " ] || fail "'$line' did not close the app"
    done
}

# Each wrong command line gets one line on standard error, nothing on standard output, and a non-zero exit.
case_option_errors() {
    mkdir -p "$work/apps/empty"
    local args
    while IFS= read -r args; do
        # shellcheck disable=SC2086 # the table's words are the arguments
        if "$HOST_LAUNCHER" $args >"$work/out" 2>"$work/err"; then fail "'$args' was taken"; fi
        [ "$(wc -l <"$work/err")" = 1 ] || fail "'$args' gave: $(cat "$work/err")"
        [ ! -s "$work/out" ] || fail "'$args' wrote to standard output"
    done <<ARGS
--bogus
$app --size
$app --size 0x960
$app --size big
nosuchapp
$work/apps/empty
$work/apps/missing/
$app --data $work/data --fresh
$app --server ftp://example.com/Partners/
$app --server http://example.com/
$app --language ENGLISH
$app demo
$app --script $work/no-such-script
ARGS
    "$HOST_LAUNCHER" --help >"$work/out" 2>"$work/err" || fail "--help failed"
    local word
    for word in --size --data --fresh --server --language --headless --script 'right click' Esc 'arrow keys' \
        face-down jolt shake background 'time of day'; do
        grep -q -- "$word" "$work/out" || fail "--help does not mention $word"
    done
}

# The app's own library behind the same host: it loads, takes its surface, answers the tree and draws.
case_engine_run() {
    printf 'wait 0.1\ntap 320 480\nshot %s\ntree\nstats 0.1\n' "$work/shot.png" >"$work/play"
    WINDLEHARBOR_ENGINE='' "$HOST_LAUNCHER" "$app" --headless --fresh --size 320x480 --script "$work/play" \
        >"$work/out" 2>"$work/err" || fail "the run failed: $(cat "$work/err")"
    [ "$(wc -l <"$work/out")" = 2 ] || fail "standard output: $(cat "$work/out")"
    [[ $(head -1 "$work/out") == '{"screen":'* ]] || fail "tree: $(head -1 "$work/out")"
    [[ $(tail -1 "$work/out") == *'"draw_calls":'* ]] || fail "stats: $(tail -1 "$work/out")"
    [ "$(pixel "$work/shot.png" 10 10 | head -1)" = "320 480" ] || fail "the shot has the wrong size"
}

# A real window on a virtual display: a real click becomes finger 0 at the click's pixel, and Esc the back key.
case_window_click() {
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing"
    WORK=$work APP=$app xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        set -u
        "$HOST_LAUNCHER" "$APP" --fresh 2>"$WORK/err" &
        host=$!
        window=$(timeout 20 xdotool search --sync --class java | head -1)
        ok=1
        if [ -n "$window" ]; then
            for _ in $(seq 100); do grep -q "^surface" "$WINDLEHARBOR_TEST_RECORD" 2>/dev/null && break; sleep 0.1; done
            xdotool mousemove --window "$window" 100 100 click 1
            xdotool windowfocus --sync "$window" key Escape 2>/dev/null
            for _ in $(seq 100); do
                grep -q "^touches 2 0:" "$WINDLEHARBOR_TEST_RECORD" && grep -q "^key 0" "$WINDLEHARBOR_TEST_RECORD" && ok=0 && break
                sleep 0.1
            done
        fi
        kill "$host"
        wait "$host" 2>/dev/null
        exit $ok' || fail "no click arrived: $(cat "$work/err"; cat "$WINDLEHARBOR_TEST_RECORD" 2>/dev/null)"
    grep -qx 'touches 0 0:100,100' "$WINDLEHARBOR_TEST_RECORD" || fail "the click was elsewhere: $(calls)"
    grep -qx 'touches 2 0:100,100' "$WINDLEHARBOR_TEST_RECORD" || fail "the release was elsewhere: $(calls)"
}

# A pinned finger slides with the pointer while Shift is held: both moves arrive in one event.
case_window_shift_drag() {
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing"
    WORK=$work APP=$app xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        set -u
        "$HOST_LAUNCHER" "$APP" --fresh 2>"$WORK/err" &
        host=$!
        window=$(timeout 20 xdotool search --sync --class java | head -1)
        ok=1
        if [ -n "$window" ]; then
            for _ in $(seq 100); do grep -q "^surface" "$WINDLEHARBOR_TEST_RECORD" 2>/dev/null && break; sleep 0.1; done
            xdotool windowfocus --sync "$window" 2>/dev/null
            xdotool mousemove --window "$window" 300 300 click 3
            xdotool mousemove --window "$window" 100 100 mousedown 1
            xdotool keydown shift mousemove --window "$window" 120 130 keyup shift
            xdotool mousemove --window "$window" 140 130 mouseup 1
            for _ in $(seq 100); do
                grep -q "^touches 2 0:" "$WINDLEHARBOR_TEST_RECORD" && ok=0 && break
                sleep 0.1
            done
        fi
        kill "$host"
        wait "$host" 2>/dev/null
        exit $ok' || fail "no drag arrived: $(cat "$work/err"; cat "$WINDLEHARBOR_TEST_RECORD" 2>/dev/null)"
    grep -qx 'touches 0 1:300,300' "$WINDLEHARBOR_TEST_RECORD" || fail "the pin was elsewhere: $(calls)"
    grep -Eqx 'touches 1 (0:120,130 1:320,330|1:320,330 0:120,130)' "$WINDLEHARBOR_TEST_RECORD" ||
        fail "the pinned finger did not slide with the pointer: $(calls)"
    grep -qx 'touches 1 0:140,130' "$WINDLEHARBOR_TEST_RECORD" || fail "without Shift the pinned finger moved: $(calls)"
}

# The real engine with a small application of its own: text in five scripts, a menu that turns the page, an
# edit box that takes typed text, and a flip back. SHOWCASE_SHOTS, when set, keeps the screenshots.
case_showcase() {
    cat >"$work/play" <<PLAY
wait 2
shot $work/first.png
tap "Your name"
type Ada
expect "Hello, Ada" 1
tree
tap "Turn the page"
wait 0.5
shot $work/turning.png
expect "Flip back" 2
wait 0.5
shot $work/second.png
tap "Flip back"
wait 0.3
shot $work/flipping.png
expect "Turn the page" 2
home
wait 1
return
lose-context
wait 0.5
shot $work/restored.png
stats 0.5
PLAY
    WINDLEHARBOR_ENGINE="$SHOWCASE_ENGINE" "$HOST_LAUNCHER" "$app" --headless --fresh --script "$work/play" \
        >"$work/out" 2>"$work/err" || fail "the run failed: $(tail -20 "$work/err")"
    [ "$(wc -l <"$work/out")" = 2 ] || fail "standard output: $(cat "$work/out")"
    for text in Windleharbor "Огни гавани" "אורות הנמל" "港口的灯光" "Hello, Ada"; do
        grep -qF "\"text\":\"$text\"" "$work/out" || fail "the tree lacks $text: $(head -1 "$work/out")"
    done
    [[ $(tail -1 "$work/out") == *'"draw_calls":'* ]] || fail "stats: $(tail -1 "$work/out")"
    # After a lost context every texture is back: the title's paper-coloured fill shows as it did before.
    local before after
    before=$(pixel "$work/first.png" count 80 40 480 110 250 243 227)
    after=$(pixel "$work/restored.png" count 80 40 480 110 250 243 227)
    [ "$before" -gt 2000 ] && [ "$after" -gt $((before * 9 / 10)) ] ||
        fail "the title is not back after a lost context: $before paper pixels before, $after after"
    if [ -n "${SHOWCASE_SHOTS:-}" ]; then cp "$work"/*.png "$SHOWCASE_SHOTS"/; fi
}

"case_$1"
