#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# The whole-process figures of Vistrel against other screenshot programs, as
# the user meets them, through the benchmark harness (BENCH_DIR, default
# ../shared/bench beside the source tree): capture latency warm at 3840x2160
# and 1920x1080 and cold at 3840x2160, CPU per mouse move while dragging a
# selection at both sizes, the resident memory of the running instance, for
# Vistrel alone Meta+Print -> the overlay painted at both sizes, and for
# Vistrel, ksnip and Spectacle the selection taken -> the window showing the
# picture (editor.sh); then the same drag and Enter figures of a Qt program
# that does next to nothing (floor.sh), which is what the toolkit and the X
# server leave.
#
#   OWN_BIN=build/bin/vistrel benchmarks/wholeprocess/run.sh
#   env: PEERS="own flameshot spectacle ksnip"  RUNS=10 (latency runs)
#        DRAG_RUNS=5  CAPTURES=20 (memory)  BENCH_RESULTS=/tmp/vistrel-bench
# Runs one measurement after the other (parallel ones disturb each other's
# CPU figures); the summary goes to $BENCH_RESULTS/wholeprocess-summary.txt.
set -u
. "$(dirname "$0")/harness.sh"
export BENCH_DIR=$bench
export OWN_BIN=$(realpath "${OWN_BIN:-$root/build/bin/vistrel}")
PEERS=${PEERS:-own flameshot spectacle ksnip}
RUNS=${RUNS:-10} DRAG_RUNS=${DRAG_RUNS:-5} CAPTURES=${CAPTURES:-20}
export BENCH_RESULTS=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}
mkdir -p "$BENCH_RESULTS"
summary=$BENCH_RESULTS/wholeprocess-summary.txt
filter() { grep --line-buffered -v -E 'fd limit|dbus-daemon\[|XDG_RUNTIME_DIR|X11 connection broke|connection to :7[0-9] broken|^run='; }
{
    echo "### $(date -u +%FT%TZ) $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg), $OWN_BIN at $(git -C "$root" describe --always --dirty 2>/dev/null)"
    for p in $PEERS; do
        "$BENCH_DIR/peers/latency.sh" "$p" warm 3840x2160 "$RUNS" :73
        "$BENCH_DIR/peers/latency.sh" "$p" warm 1920x1080 "$RUNS" :73
        "$BENCH_DIR/peers/latency.sh" "$p" cold 3840x2160 "$RUNS" :73
        if [ "$p" = own ]; then
            "$here/shortcut.sh" 3840x2160 "$RUNS" :73
            "$here/shortcut.sh" 1920x1080 "$RUNS" :73
        fi
        echo "### load $(cut -d' ' -f1-3 /proc/loadavg)"
    done
    for size in 3840x2160 1920x1080; do
        for p in $PEERS; do INTERVAL=25 "$BENCH_DIR/peers/drag.sh" "$p" "$size" "$DRAG_RUNS" :74; done
    done
    echo "### load $(cut -d' ' -f1-3 /proc/loadavg)"
    for p in $PEERS; do
        [ "$p" = spectacle ] && continue
        echo "== memory $p 3840x2160 ($CAPTURES captures)"
        "$here/memory.sh" "$p" 3840x2160 "$CAPTURES" :75
    done
    for p in $PEERS; do
        case $p in own | ksnip | spectacle) "$here/editor.sh" "$p" 3840x2160 "$RUNS" :76 ;; esac
    done
    "$here/floor.sh" 3840x2160 "$DRAG_RUNS" :77
    echo "### $(date -u +%FT%TZ) load $(cut -d' ' -f1-3 /proc/loadavg)"
} 2>&1 | filter | tee "$summary"
