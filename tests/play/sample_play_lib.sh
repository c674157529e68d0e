# Sourced by the plays of built samples, with the play's arguments (CASE [SIZE]): what every play has (a work
# folder, the screenshot folder, fail), the window size and data folder, and play, which runs one host script on
# an app.
source "$(dirname "${BASH_SOURCE[0]}")/play_lib.sh"
size=${2:-640x960}
data=$work/data

play() { # APP SCRIPT-TEXT [host options...]
    local app=$1 script=$2
    shift 2
    printf '%s\n' "$script" >"$work/play"
    "$HOST_LAUNCHER" "$APPS/$app" --headless --data "$data" --size "$size" --script "$work/play" "$@" \
        >"$work/out" 2>"$work/err" || fail "the run of $app failed"
}
