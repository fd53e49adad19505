# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Sourced first by the scripts here. Sets here (their folder), root (the
# source tree) and bench (the benchmark harness: BENCH_DIR, else shared/bench
# beside the source tree or beside a worktree's parent).
#   in_private_session "$@"   runs the calling script again in a private
#                             D-Bus session, unless it runs in one already
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bench=${BENCH_DIR:-}
[ -n "$bench" ] || for bench in "$root/../shared/bench" "$root/../../shared/bench"; do [ -d "$bench" ] && break; done

in_private_session() {
    if [ -z "${BENCH_IN_SESSION:-}" ]; then
        BENCH_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
    fi
}
