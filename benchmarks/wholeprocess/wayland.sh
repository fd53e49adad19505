#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# The overlay in KWin's Wayland session (kwin_wayland --virtual, through the
# harness's wayland/session.sh), for Vistrel (OWN_BIN, a running instance
# asked with --capture) and Spectacle (spectacle -r, a new process each time,
# as it runs): request -> overlay painted on every monitor (a probe on each,
# read through KWin's ScreenShot2) with the peak resident memory of the
# overlay's process, and CPU per mouse move while a selection is dragged (200
# moves 25 ms apart through KWin's fake input), of the program and of KWin.
# Each monitor shows a white xterm under its probe.
#
#   wayland.sh [WIDTHxHEIGHT=1920x1080] [OUTPUTS=2] [RUNS=5] [DRAG_RUNS=3]
# Prints the runs (key=value) and their median/min/max.
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
size=${1:-1920x1080} outputs=${2:-2} runs=${3:-5} dragRuns=${4:-3}
w=${size%x*} h=${size#*x}
export KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
. "$bench/wayland/session.sh"
OWN_BIN=$(realpath "${OWN_BIN:-$root/build/bin/vistrel}")
input=$(dirname "$OWN_BIN")/waylandinput
results=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}
mkdir -p "$results/logs"
out=$results/wayland-$size-x$outputs.txt
: >"$out"
wl_start vistrel-bench "$w" "$h" --output-count "$outputs" || { echo "kwin_wayland did not start"; exit 1; }
trap 'kill $extra 2>/dev/null; wl_stop' EXIT
extra=
probes=()
for m in $(seq 0 $((outputs - 1))); do
    DISPLAY=$WL_XDISPLAY xterm -bg white -geometry 80x24+$((m * w + 200))+200 >/dev/null 2>&1 &
    extra="$extra $!"
    probes+=(--probe $((m * w + 400)),400)
done
sleep 3
busPid() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null |
        awk '/uint32/ { print $2 }'
}
ticks() { "$here/tools/cputicks.sh" "$1"; }
hz=$(getconf CLK_TCK)
for peer in own spectacle; do
    own=
    if [ $peer = own ]; then
        "$OWN_BIN" >"$results/logs/wayland-own.log" 2>&1 &
        for _ in $(seq 100); do own=$(busPid org.kde.vistrel); [ -n "$own" ] && break; sleep 0.1; done
        extra="$extra $own"
        sleep 2
        cmd=("$OWN_BIN" --capture) pidArgs=(--pid "$own")
    else
        cmd=(spectacle -r) pidArgs=()
    fi
    for run in $(seq "$runs"); do
        line=$(/usr/bin/python3 "$here/tools/waylandoverlay.py" "${probes[@]}" "${pidArgs[@]}" -- "${cmd[@]}")
        echo "run=$run peer=$peer $line" | tee -a "$out"
        "$input" key Escape
        sleep 1
        # Spectacle's process ends with its overlay, or is ended here by its id.
        [ $peer = spectacle ] && kill "$(sed -n 's/.* pid=\([0-9]*\).*/\1/p' <<<"$line")" 2>/dev/null
        sleep 0.5
    done
    for run in $(seq "$dragRuns"); do
        "${cmd[@]}" >/dev/null 2>&1 &
        started=$!
        sleep 2
        pid=${own:-$started}
        p0=$(ticks "$pid") k0=$(ticks "$WL_KWIN")
        sleep 1
        p1=$(ticks "$pid") k1=$(ticks "$WL_KWIN")
        start=$(date +%s%N)
        "$input" drag $((w / 10)) $((h / 10)) $((w * 8 / 10)) $((h * 8 / 10)) 200 25 hold
        sleep 0.3
        end=$(date +%s%N)
        p2=$(ticks "$pid") k2=$(ticks "$WL_KWIN")
        "$input" release
        seconds=$(echo "($end - $start) / 1000000000" | bc -l)
        echo "run=$run peer=$peer drag $(BC_LINE_LENGTH=0 echo "p=(($p2 - $p1) - ($p1 - $p0) * $seconds) * 1000 / $hz / 200; k=(($k2 - $k1) - ($k1 - $k0) * $seconds) * 1000 / $hz / 200; print \"per_move_ms=\", p, \" kwin_per_move_ms=\", k" | BC_LINE_LENGTH=0 bc -l)" |
            tee -a "$out"
        "$input" key Escape
        sleep 1
        [ $peer = spectacle ] && kill "$started" 2>/dev/null
        wait "$started" 2>/dev/null
        sleep 0.5
    done
    [ -n "$own" ] && kill "$own" 2>/dev/null
done
for peer in own spectacle; do
    echo "== wayland $peer $size x$outputs"
    grep "peer=$peer " "$out" | grep -v drag | python3 "$bench/tools/summarize.py" painted hwm_kb
    grep "peer=$peer drag" "$out" | python3 "$bench/tools/summarize.py" per_move_ms kwin_per_move_ms
done
