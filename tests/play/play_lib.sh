# Sourced by the plays through the real host: a work folder that cleanup removes on exit (a play that starts
# more, or keeps the folder, defines cleanup again), the screenshot folder (SHOTS, when set), and fail, which
# ends the play with the end of the host's log.
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
shots=${SHOTS:-$work/shots}
mkdir -p "$shots"

fail() {
    echo "FAILED: $*" >&2
    [ -f "$work/err" ] && tail -40 "$work/err" >&2
    exit 1
}
