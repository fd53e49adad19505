#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Enter on the overlay -> the editor shown with the picture painted, for
# Vistrel (OWN_BIN), in a private session of the benchmark harness (BENCH_DIR).
# Each run starts a fresh instance, lets it capture once and leave (Esc), then
# captures again, drags a selection from 10 % to 90 % of the screen and
# presses Enter: the editor window is new, as on the first capture of a run.
# The desktop is a flat colour when captured and another one once the overlay
# has frozen it, so that the editor's picture is told from what shows through
# a window not painted yet ("picture"). EDITORWATCH_SAVE=prefix keeps what the
# window showed at "paint" and "picture" (slower: for checking only).
#
#   editor.sh [SIZE=3840x2160] [RUNS=10] [DISPLAY=:76]
# Prints the runs (key=value, ms since Enter) and their median/min/max.
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
size=${1:-3840x2160} runs=${2:-10} disp=${3:-:76}
. "$bench/lib/session.sh"
. "$bench/lib/peers.sh"
make -s -C "$bench/tools" >/dev/null || exit 1


make -s -C "$here/tools" editorwatch >/dev/null || exit 1
LOGDIR=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/logs
mkdir -p "$LOGDIR"
out=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/editor-own-$size.txt
: >"$out"
session_start "$disp" "$size" || exit 1
trap 'peer_teardown; session_stop' EXIT
w=${size%x*} h=${size#*x}
res=$(mktemp)
captured=1f7a4d # what the picture shows
uncovered=ffffff # what shows through the editor until it paints
overlay() {   # capture and wait until the overlay is painted
    rm -f "$res"
    "$bench/tools/capwatch" -o "$res" -t 30 -s 300 -x "$XVFB_PID" -w -P "$PEER_INSTANCE_PID" \
        -l "$LOGDIR/own-editor-run.log" -- "${OWN_BIN:-vistrel}" --capture &
    cw=$!
    while [ ! -e "$res" ] && kill -0 "$cw" 2>/dev/null; do sleep 0.05; done
    wait "$cw" 2>/dev/null
}
for run in $(seq "$runs"); do
    peer_setup own warm
    overlay
    xdotool key Escape
    sleep 0.5
    xsetroot -solid "#$captured"
    overlay
    xsetroot -solid "#$uncovered"
    xdotool mousemove $((w / 10)) $((h / 10)) mousedown 1 mousemove $((w / 2)) $((h / 2)) mousemove $((w * 9 / 10)) $((h * 9 / 10)) mouseup 1
    sleep 0.5
    echo "run=$run $("$here/tools/editorwatch" -t 10 -s 300 -c "$captured" ${EDITORWATCH_SAVE:+-g "$EDITORWATCH_SAVE-$run"})" | tee -a "$out"
    peer_teardown
    sleep 0.5
done
rm -f "$res"
echo "== editor own $size ($runs runs)"
python3 "$bench/tools/summarize.py" unmap map paint picture settle <"$out"
