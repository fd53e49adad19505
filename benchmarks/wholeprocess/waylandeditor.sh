#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Enter on the overlay -> the window showing the captured picture, in KWin's
# Wayland session (one virtual monitor), for Vistrel (OWN_BIN: a fresh
# instance per run, which captures once and leaves with Esc before the
# measured capture, as editor.sh does under X11) and Spectacle ("spectacle
# -r", a new process per run). The desktop is a full-screen xterm of a flat
# colour when captured; it is closed once the overlay is painted, so that the
# picture is told from the empty desktop behind. The selection is dragged from
# 10 % to 90 % of the screen through KWin's fake input (build/bin/waylandinput)
# and Enter pressed the same way; tools/waylandeditor.py reads the screen
# through KWin's ScreenShot2 until the window shows the picture. A first run
# of each program reads its whole window (about 100 ms a read for Vistrel's
# editor, too coarse) and finds where the picture shows; the measured runs then
# read one row of the screen across it, about a frame a read.
#
#   waylandeditor.sh [WIDTHxHEIGHT=3840x2160] [RUNS=5]
# Prints the runs (key=value, ms since the key was sent) and their
# median/min/max.
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
size=${1:-3840x2160} runs=${2:-5}
w=${size%x*} h=${size#*x}
export KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
. "$bench/wayland/session.sh"
OWN_BIN=$(realpath "${OWN_BIN:-$root/build/bin/vistrel}")
input=$(dirname "$OWN_BIN")/waylandinput
results=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}
mkdir -p "$results/logs"
out=$results/waylandeditor-$size.txt
: >"$out"
captured=1f7a4d
wl_start vistrel-bench "$w" "$h" --output-count 1 || { echo "kwin_wayland did not start"; exit 1; }
desktop= own= spectacle=
stopPid() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; }
trap 'stopPid "$desktop"; stopPid "$own"; [ -n "$spectacle" ] && kill "$spectacle" 2>/dev/null; wl_stop' EXIT
overlay() {   # overlay CMD...: runs the capture, waits for the overlay, prints its line
    /usr/bin/python3 "$here/tools/waylandoverlay.py" --probe $((w / 2)),$((h / 2)) ${own:+--pid "$own"} -- "$@"
}
for peer in own spectacle; do
    box=$results/waylandeditor-box-$peer
    for run in $(seq 0 "$runs"); do
        DISPLAY=$WL_XDISPLAY xterm -fullscreen -bg "#$captured" -fg "#$captured" >/dev/null 2>&1 &
        desktop=$!
        sleep 2
        if [ $peer = own ]; then
            "$OWN_BIN" >>"$results/logs/waylandeditor-own.log" 2>&1 &
            own=$!
            sleep 2
            overlay "$OWN_BIN" --capture >/dev/null
            "$input" key Escape
            sleep 1
            overlay "$OWN_BIN" --capture >/dev/null
        else
            line=$(overlay spectacle -r)
            spectacle=$(sed -n 's/.* pid=\([0-9]*\).*/\1/p' <<<"$line")
        fi
        stopPid "$desktop"
        desktop=
        sleep 0.5
        "$input" drag $((w / 10)) $((h / 10)) $((w * 9 / 10)) $((h * 9 / 10)) 20 10
        sleep 0.5
        if [ "$run" = 0 ]; then
            echo "locate peer=$peer $(/usr/bin/python3 "$here/tools/waylandeditor.py" --colour "$captured" --locate "$box" -- "$input" key Return) box=$(tr ' ' , <"$box")"
        else
            echo "run=$run peer=$peer $(SCREEN_WIDTH=$w /usr/bin/python3 "$here/tools/waylandeditor.py" --colour "$captured" --row "$box" -- "$input" key Return)" | tee -a "$out"
        fi
        [ -n "$spectacle" ] && kill "$spectacle" 2>/dev/null
        stopPid "$own"
        own= spectacle=
        sleep 1
    done
done
for peer in own spectacle; do
    echo "== waylandeditor $peer $size"
    grep "peer=$peer " "$out" | python3 "$bench/tools/summarize.py" gone picture poll_ms sent
done
