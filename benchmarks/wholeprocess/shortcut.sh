#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Meta+Print -> the overlay painted, for Vistrel's running instance (OWN_BIN)
# in a private session of the benchmark harness (BENCH_DIR): no command of
# ours is started; the global-shortcut daemon is asked to invoke the
# "capture" shortcut, and sends the press to the instance as it does for the
# key. (The key itself cannot be used here: with Spectacle installed, the
# daemon gives Meta+Print to Spectacle.) Timed from the start of the small
# process that asks the daemon (dbus-send), whose start-up is included.
#
#   shortcut.sh [SIZE=3840x2160] [RUNS=10] [DISPLAY=:77]
# Prints the runs (key=value, as peers/latency.sh) and their median/min/max.
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
size=${1:-3840x2160} runs=${2:-10} disp=${3:-:77}
. "$bench/lib/session.sh"
. "$bench/lib/peers.sh"
make -s -C "$bench/tools" >/dev/null || exit 1
LOGDIR=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/logs
mkdir -p "$LOGDIR"
out=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/shortcut-own-$size.txt
: >"$out"
session_start "$disp" "$size" || exit 1
trap 'peer_teardown; session_stop' EXIT
peer_setup own warm
instance=$PEER_INSTANCE_PID
res=$(mktemp)
for run in $(seq "$runs"); do
    rm -f "$res"
    "$bench/tools/capwatch" -o "$res" -t 10 -s 300 -x "$XVFB_PID" -w -P "$instance" \
        -l "$LOGDIR/own-shortcut-run.log" -- dbus-send --session --type=method_call --dest=org.kde.kglobalaccel \
        /component/vistrel org.kde.kglobalaccel.Component.invokeShortcut string:capture string:default &
    cw=$!
    while [ ! -e "$res" ] && kill -0 "$cw" 2>/dev/null; do sleep 0.05; done
    line=$(cat "$res" 2>/dev/null)
    owner=$(sed -n 's/.* pid=\([0-9-]*\).*/\1/p' <<<"$line")
    win=$(sed -n 's/.* win=\(0x[0-9a-f]*\).*/\1/p' <<<"$line")
    peer_close own warm "$owner" "$win"
    wait "$cw" 2>/dev/null
    echo "run=$run $line" | tee -a "$out"
    sleep 0.5
done
rm -f "$res"
echo "== own Meta+Print $size ($runs runs)"
python3 "$bench/tools/summarize.py" map paint cpu_ms xcpu_ms hwm_kb <"$out"
