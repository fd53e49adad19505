#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Sets up a fresh Debian 12 machine, builds Vistrel and runs every test inside
# a private desktop session under openbox, the tests of what the window
# manager changes once more under KWin, and the capture, command-line and
# application tests in KWin's Wayland session; prints the results and exits
# with 1 when any failed.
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

# Every test under the first window manager of VISTREL_TEST_WMS (default
# "openbox kwin kwin-wayland"), then those labelled windowmanager (window
# picking, the grabber, the editor's windows, the application) again under
# each other X11 one; kwin-wayland runs those labelled wayland, first or not.
run_suite() {
    local build=$1 timeout=$2 status=0 first=1 wm
    shift 2
    for wm in ${VISTREL_TEST_WMS:-openbox kwin kwin-wayland}; do
        local only=()
        if [ "$wm" = kwin-wayland ]; then
            only=(-L wayland)
        elif [ $first = 0 ]; then
            only=(-L windowmanager)
        fi
        echo "=== Tests under $wm${only:+ (label ${only[1]})}"
        VISTREL_TEST_WM=$wm "$here/test-session.sh" ctest --test-dir "$build" --output-on-failure --timeout "$timeout" "${only[@]}" "$@" \
            || status=1
        first=0
    done
    return $status
}

if [ "${1:-}" != --sanitize ]; then
    "$here/build.sh"
    run_suite "$root/build" 300 "$@"
    exit
fi

shift
build=$root/build-asan
VISTREL_BUILD_DIR=$build "$here/build.sh" "-DECM_ENABLE_SANITIZERS=address;undefined" \
    -DVISTREL_BUILD_FUZZERS=OFF -DVISTREL_BUILD_BENCHMARKS=OFF
reports=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-sanitizers.XXXXXX")
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$here/sanitizers/ubsan.supp"
status=0
run_suite "$build" 600 "$@" || status=$?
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
