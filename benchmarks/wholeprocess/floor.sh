#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# What the toolkit and the X server leave for the drag and editor figures:
# tools/qtfloor, a Qt 5 widget program that does next to nothing, measured the
# way drag.sh and editor.sh measure Vistrel, in the same kind of session.
#   drag         CPU per move of a window that repaints a 10 x 10 square
#                through Qt's backing store (Qt's event and paint path)
#   drag-server  the same with the overlay drawn by the X server from pixmaps
#                (copies, fills and small puts; no backing store)
#   editor       Enter -> a new window showing a picture of the editor's size
#
#   floor.sh [SIZE=3840x2160] [RUNS=5] [DISPLAY=:77]
# Prints the runs and their median/min/max.
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
size=${1:-3840x2160} runs=${2:-5} disp=${3:-:77}
. "$bench/lib/session.sh"
make -s -C "$bench/tools" >/dev/null || exit 1
make -s -C "$here/tools" editorwatch qtfloor >/dev/null || exit 1
results=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}
mkdir -p "$results"
session_start "$disp" "$size" || exit 1
floor=
trap '[ -n "$floor" ] && kill "$floor" 2>/dev/null; session_stop' EXIT
w=${size%x*} h=${size#*x}
export QT_XCB_GL_INTEGRATION=none

start() {   # start MODE: the floor program, its overlay up
    "$here/tools/qtfloor" "$1" >/dev/null 2>&1 &
    floor=$!
    sleep 1.5
}
stop() {
    kill "$floor" 2>/dev/null
    wait "$floor" 2>/dev/null
    floor=
    sleep 0.3
}

for mode in drag drag-server; do
    out=$results/floor-$mode-$size.txt
    : >"$out"
    for run in $(seq "$runs"); do
        start "$mode"
        echo "run=$run $("$bench/tools/dragcost" -p "$floor" -x "$XVFB_PID" -n 200 -i 25 \
            -f "$((w / 10)),$((h / 10))" -T "$((w * 8 / 10)),$((h * 8 / 10))")" | tee -a "$out"
        stop
    done
    echo "== floor $mode $size ($runs runs, 200 moves every 25 ms)"
    python3 "$bench/tools/summarize.py" per_move_ms x_per_move_ms damaged <"$out"
done

out=$results/floor-editor-$size.txt
: >"$out"
for run in $(seq "$runs"); do
    xsetroot -solid white
    start editor
    xdotool mousemove $((w / 2)) $((h / 2))
    echo "run=$run $("$here/tools/editorwatch" -t 10 -s 300 -c 1f7a4d)" | tee -a "$out"
    stop
done
echo "== floor editor $size ($runs runs)"
python3 "$bench/tools/summarize.py" unmap map picture <"$out"
