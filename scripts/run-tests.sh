#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Sets up a fresh Debian 12 machine, builds Vistrel and runs every test inside
# a private desktop session; prints the result and exits with its status.
#
#   scripts/run-tests.sh [--sanitize] [CTEST_ARGS...]
#
# --sanitize builds into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the suite there; a report of any
# process (the tests and the programs they start) fails the run. The
# suppressions in scripts/sanitizers/ say what is left out and why.

set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
"$here/install-deps.sh"

if [ "${1:-}" != --sanitize ]; then
    "$here/build.sh"
    exec "$here/test-session.sh" ctest --test-dir "$root/build" --output-on-failure --timeout 300 "$@"
fi

shift
build=$root/build-asan
VISTREL_BUILD_DIR=$build "$here/build.sh" "-DECM_ENABLE_SANITIZERS=address;undefined" \
    -DVISTREL_BUILD_FUZZERS=OFF -DVISTREL_BUILD_BENCHMARKS=OFF
reports=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-sanitizers.XXXXXX")
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$here/sanitizers/ubsan.supp"
status=0
"$here/test-session.sh" ctest --test-dir "$build" --output-on-failure --timeout 600 "$@" || status=$?
if compgen -G "$reports/*" >/dev/null; then
    echo "Sanitizer reports:"
    for report in "$reports"/*; do
        echo "--- $report"
        cat "$report"
    done
    status=1
fi
rm -rf "$reports"
exit $status
