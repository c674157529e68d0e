# Sourced by the plays of built samples, with the play's arguments (CASE [SIZE]): a work folder removed on exit,
# the screenshot folder, the window size and data folder, fail, and play, which runs one host script on an app.
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
shots=${SHOTS:-$work/shots}
mkdir -p "$shots"
size=${2:-640x960}
data=$work/data

fail() {
    echo "FAILED: $*" >&2
    [ -f "$work/err" ] && tail -40 "$work/err" >&2
    exit 1
}

play() { # APP SCRIPT-TEXT [host options...]
    local app=$1 script=$2
    shift 2
    printf '%s\n' "$script" >"$work/play"
    "$HOST_LAUNCHER" "$APPS/$app" --headless --data "$data" --size "$size" --script "$work/play" "$@" \
        >"$work/out" 2>"$work/err" || fail "the run of $app failed"
}
