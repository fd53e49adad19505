# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Bookkeeping shared by the scripts that start test servers. Source it after
# setting `work` (a folder of logs, removed at the end) and `script_name`.
# Each process started is added to `pids`; at exit, on failure or on a signal
# they are ended by their ids, newest first.

pids=()

stop_processes() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop_processes EXIT
trap 'exit 130' INT TERM HUP

# Prints the message and the ends of the logs, and exits with 1.
fail() {
    echo "$script_name: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

# Waits up to ten seconds for a command to succeed.
wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
