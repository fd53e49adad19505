#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Runs a command on an X server of its own, with openbox:
#   two-monitors  two 1920x1080 monitors side by side: a nested Xephyr with
#                 Xinerama inside a 3840x1080 Xvfb;
#   no-shm        a 1920x1080 Xvfb without the MIT-SHM extension.
# Every process started here is ended by its id when the command ends, also
# when it fails or is interrupted. Exits with the command's status.
#
#   scripts/grabber-xserver.sh two-monitors|no-shm COMMAND [ARGS...]

set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 two-monitors|no-shm COMMAND [ARGS...]" >&2
    exit 2
fi
mode=$1
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-xserver.XXXXXX")
script_name=grabber-xserver
source "$(dirname "$0")/testsession/processes.sh"

start_xvfb() {
    Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$work/host-display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for test -s "$work/host-display" || fail "Xvfb did not start"
    host=:$(head -n 1 "$work/host-display")
    wait_for env DISPLAY="$host" xdpyinfo || fail "Xvfb does not answer on $host"
}

case $mode in
two-monitors)
    start_xvfb -screen 0 3840x1080x24
    DISPLAY=$host Xephyr -displayfd 3 +xinerama -extension RANDR -screen 1920x1080+0+0 -screen 1920x1080+1920+0 \
        -no-host-grab -nolisten tcp -noreset 3>"$work/display" >"$work/xephyr.log" 2>&1 &
    pids+=($!)
    wait_for test -s "$work/display" || fail "Xephyr did not start"
    export DISPLAY=:$(head -n 1 "$work/display")
    wait_for xdpyinfo || fail "Xephyr does not answer on $DISPLAY"
    ;;
no-shm)
    start_xvfb -screen 0 1920x1080x24 -extension MIT-SHM
    export DISPLAY=$host
    xdpyinfo | grep -q MIT-SHM && fail "MIT-SHM is still there"
    ;;
*)
    echo "unknown X server: $mode" >&2
    exit 2
    ;;
esac

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

"$@"
