#!/usr/bin/env bash
# The letter quiz sample played through the real host: ./quiz_play.sh [SIZE]. ctest gives HOST_LAUNCHER and APPS;
# SHOTS, when set, keeps the screenshots there.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${SHOTS:-$work/shots}
mkdir -p "$shots"
if ! python3 "$(dirname "$0")/quiz_play.py" "$HOST_LAUNCHER" "$APPS/quiz" "$work" "${1:-640x960}" "$shots"; then
    tail -40 "$work/err" >&2
    exit 1
fi
