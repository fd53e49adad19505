#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Resident memory of a program's running instance: idle, then after each of
# CAPTURES captures (overlay painted, then Escape), in a private session of the
# benchmark harness (BENCH_DIR, default ../shared/bench beside the source tree).
#
#   memory.sh PEER [SIZE=3840x2160] [CAPTURES=20] [DISPLAY=:75]
#     PEER: own (OWN_BIN=path/to/vistrel) | flameshot | ksnip
# Prints one key=value line: idle_kb, first_kb (after the first capture),
# last_kb (after the last), max_kb (largest figure after a capture) and
# hwm_kb (the instance's peak resident memory over the whole run).
set -u
. "$(dirname "$0")/harness.sh"
in_private_session "$@"
peer=$1 size=${2:-3840x2160} captures=${3:-20} disp=${4:-:75}
case $peer in own | flameshot | ksnip) ;; *)
    echo "memory.sh: $peer keeps no instance between captures" >&2
    exit 2
    ;;
esac
. "$bench/lib/session.sh"
. "$bench/lib/peers.sh"
make -s -C "$bench/tools" >/dev/null || exit 1
LOGDIR=${BENCH_RESULTS:-${TMPDIR:-/tmp}/vistrel-bench}/logs
mkdir -p "$LOGDIR"
session_start "$disp" "$size" || exit 1
trap 'peer_teardown; session_stop' EXIT
peer_setup "$peer" warm
instance=$PEER_INSTANCE_PID
# flameshot gui captures in a process of its own: its daemon is what stays.
rss() { awk '/^VmRSS/{print $2}' "/proc/$instance/status"; }
sleep 2
idle=$(rss)
mapfile -t cmd < <(peer_cmd "$peer" warm)
res=$(mktemp)
first= last= max=0
for run in $(seq "$captures"); do
    rm -f "$res"
    "$bench/tools/capwatch" -o "$res" -t 30 -s 300 -x "$XVFB_PID" -w -P "$instance" \
        -l "$LOGDIR/$peer-memory-run.log" -- "${cmd[@]}" &
    cw=$!
    while [ ! -e "$res" ] && kill -0 "$cw" 2>/dev/null; do sleep 0.05; done
    line=$(cat "$res" 2>/dev/null)
    owner=$(sed -n 's/.* pid=\([0-9-]*\).*/\1/p' <<<"$line")
    win=$(sed -n 's/.* win=\(0x[0-9a-f]*\).*/\1/p' <<<"$line")
    peer_close "$peer" warm "$owner" "$win"
    wait "$cw" 2>/dev/null
    sleep 1
    now=$(rss)
    [ -z "$first" ] && first=$now
    last=$now
    [ "$now" -gt "$max" ] && max=$now
done
rm -f "$res"
hwm=$(awk '/^VmHWM/{print $2}' "/proc/$instance/status")
echo "peer=$peer size=$size captures=$captures idle_kb=$idle first_kb=$first last_kb=$last max_kb=$max hwm_kb=$hwm"
