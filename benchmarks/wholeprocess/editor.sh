#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# The selection made on the overlay -> the window showing the captured picture,
# in a private session of the benchmark harness (BENCH_DIR), for
#   own        Vistrel (OWN_BIN): Enter on the overlay -> its editor. Each run
#              starts a fresh instance, lets it capture once and leave (Esc),
#              then captures again: the editor window is new, as on the first
#              capture of a run.
#   ksnip      a fresh "ksnip" instance per run, asked with "ksnip -r" (once
#              left with Esc, as for own): letting go of the mouse button
#              after the drag -> its main window with the picture.
#   spectacle  "spectacle -r", a new process per run (its D-Bus mode shows no
#              window): Enter on the overlay -> its window with the preview.
# The selection is dragged from 10 % to 90 % of the screen. The desktop is a
# flat colour when captured and another one once the overlay has frozen it,
# so that the picture is told from what shows through a window not painted
# yet. The windows show the picture beside tool bars or as a preview, so
# "picture" is when every probe of a 9 x 9 grid over the window that shows it
# in the end first did ("probes" says how many of the 81), after the overlay
# has gone. ksnip keeps its main window mapped under the overlay and enlarges
# it: its "map" is 0. EDITORWATCH_SAVE=prefix keeps
# what the window showed at "paint" and "picture" (slower: for checking only).
#
#   editor.sh [PEER=own] [SIZE=3840x2160] [RUNS=10] [DISPLAY=:76]
# Prints the runs (key=value, ms since Enter or the release) and their
# median/min/max.
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
peer=${1:-own} size=${2:-3840x2160} runs=${3:-10} disp=${4:-:76}
case $peer in own | ksnip | spectacle) ;; *) echo "editor.sh: PEER is own, ksnip or spectacle" >&2; exit 2 ;; esac
. "$bench/lib/session.sh"
. "$bench/lib/peers.sh"
make -s -C "$bench/tools" >/dev/null || exit 1
make -s -C "$here/tools" editorwatch >/dev/null || exit 1
LOGDIR=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/logs
mkdir -p "$LOGDIR"
out=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/editor-$peer-$size.txt
: >"$out"
cw=
overlayPid=
stopOverlayProcess() {   # the process a run started for its overlay (spectacle -r)
    if [ -n "$overlayPid" ]; then
        kill "$overlayPid" 2>/dev/null
        _wait_gone "$overlayPid" 5
    fi
    [ -n "$cw" ] && wait "$cw" 2>/dev/null
    cw= overlayPid=
}
session_start "$disp" "$size" || exit 1
trap 'stopOverlayProcess; peer_teardown; session_stop' EXIT
w=${size%x*} h=${size#*x}
res=$(mktemp)
captured=1f7a4d # what the picture shows
uncovered=ffffff # what shows through the window until it paints
if [ "$peer" = spectacle ]; then
    cmd=(spectacle -r)
else
    mapfile -t cmd < <(peer_cmd "$peer" warm)
fi
overlay() {   # capture and wait until the overlay is painted
    rm -f "$res"
    "$bench/tools/capwatch" -o "$res" -t 30 -s 300 -x "$XVFB_PID" -w ${PEER_INSTANCE_PID:+-P "$PEER_INSTANCE_PID"} \
        -l "$LOGDIR/$peer-editor-run.log" -- "${cmd[@]}" &
    cw=$!
    while [ ! -e "$res" ] && kill -0 "$cw" 2>/dev/null; do sleep 0.05; done
    if [ "$peer" = spectacle ]; then
        # capwatch stays until spectacle, which owns the overlay, has ended
        overlayPid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' "$res" 2>/dev/null)
    else
        wait "$cw" 2>/dev/null
        cw=
    fi
}
x0=$((w / 10)) y0=$((h / 10)) x1=$((w * 9 / 10)) y1=$((h * 9 / 10))
for run in $(seq "$runs"); do
    xsetroot -solid "#$uncovered"
    if [ "$peer" != spectacle ]; then
        peer_setup "$peer" warm
        overlay
        xdotool key Escape
        sleep 0.5
    fi
    xsetroot -solid "#$captured"
    overlay
    xsetroot -solid "#$uncovered"
    watch=("$here/tools/editorwatch" -t 10 -s 300 -c "$captured" -n 9 -a ${EDITORWATCH_SAVE:+-g "$EDITORWATCH_SAVE-$peer-$run"})
    if [ "$peer" = ksnip ]; then
        watch+=(-r "$x0,$y0,$x1,$y1" -p "$PEER_INSTANCE_PID")
    else
        xdotool mousemove "$x0" "$y0" mousedown 1 mousemove $((w / 2)) $((h / 2)) mousemove "$x1" "$y1" mouseup 1
    fi
    sleep 0.5
    echo "run=$run $("${watch[@]}")" | tee -a "$out"
    stopOverlayProcess
    peer_teardown
    sleep 0.5
done
rm -f "$res"
echo "== editor $peer $size ($runs runs)"
python3 "$bench/tools/summarize.py" unmap map paint picture settle <"$out"
