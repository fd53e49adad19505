#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Runs a command inside a private desktop session and exits with its status:
# Xvfb with a window manager, a private D-Bus session bus, the global-shortcut daemon,
# a notification recorder and a tray watcher, in a fresh HOME and fresh XDG
# folders. Every process started here is ended by its id when the command ends,
# also when it fails or is interrupted.
#
#   scripts/test-session.sh COMMAND [ARGS...]
#
# VISTREL_TEST_WM picks the window manager: openbox (the default), kwin
# (KWin X11 compositing with OpenGL in Mesa's software renderer, its settings in the fresh HOME) or kwin-wayland
# (KWin's own Wayland session on virtual monitors, with XWayland: DISPLAY
# names XWayland, QT_QPA_PLATFORM is wayland, KWin hosts the shortcut
# daemon; VISTREL_TEST_OUTPUTS monitors side by side, default 1, at
# VISTREL_TEST_SCALE, default 1; KWin's permission checks are off unless
# VISTREL_TEST_PERMISSION_CHECKS=1).
# VISTREL_TEST_SCREEN sets the screen, or each monitor (default 1920x1080x24);
# VISTREL_TEST_NO_TRAY=1 leaves out the tray watcher, as on a desktop without a tray.
# VISTREL_TEST_XEMBED_TRAY=1 puts a tray of the older XEmbed kind (trayer, 100x32
# pixels at the top right corner) in its place, as on desktops whose tray
# knows no status notifier items.
# VISTREL_TEST_NO_SHM=1 starts the X server without the shared-memory extension.
# VISTREL_TEST_DATA_DIRS=DIR makes DIR (an installed share/ folder) part of the
# session, as for a program installed there: it goes first in XDG_DATA_DIRS,
# the global-shortcut daemon reads its kglobalaccel/ files and D-Bus starts
# its dbus-1/services/ entries. The command sees
# VISTREL_TEST_SESSION (the session folder), VISTREL_TEST_NOTIFICATIONS (a
# file with one JSON line per notification received) and
# VISTREL_TEST_FILE_MANAGER (one JSON line per request to the file manager
# to show files).

set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
session=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-session.XXXXXX")
work=$session
script_name=test-session
source "$here/testsession/processes.sh"
source "$here/testsession/windowmanager.sh"

export HOME=$session/home
export XDG_CONFIG_HOME=$session/config
export XDG_DATA_HOME=$session/data
export XDG_CACHE_HOME=$session/cache
export XDG_RUNTIME_DIR=$session/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" \
    "$session/dbus-services" "$session/no-data"
chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER XDG_SESSION_TYPE XDG_CURRENT_DESKTOP KDE_FULL_SESSION WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
export VISTREL_TEST_SESSION=$session
export VISTREL_TEST_NOTIFICATIONS=$session/notifications.jsonl
export VISTREL_TEST_FILE_MANAGER=$session/filemanager.jsonl
: >"$VISTREL_TEST_NOTIFICATIONS"
: >"$VISTREL_TEST_FILE_MANAGER"

wayland=0
[ "${VISTREL_TEST_WM:-openbox}" = kwin-wayland ] && wayland=1

# The X server picks a free display and tells its number; KWin's Wayland
# session brings XWayland instead.
if [ $wayland = 0 ]; then
    xvfb_options=()
    if [ "${VISTREL_TEST_NO_SHM:-}" = 1 ]; then
        xvfb_options+=(-extension MIT-SHM)
    fi
    Xvfb -displayfd 3 -screen 0 "${VISTREL_TEST_SCREEN:-1920x1080x24}" "${xvfb_options[@]}" -nolisten tcp -noreset \
        3>"$session/display" >"$session/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for test -s "$session/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$session/display")
    wait_for xdpyinfo || fail "Xvfb does not answer on $DISPLAY"
fi

data_dirs=$session/no-data
if [ -n "${VISTREL_TEST_DATA_DIRS:-}" ]; then
    data_dirs=$VISTREL_TEST_DATA_DIRS
    export XDG_DATA_DIRS=$VISTREL_TEST_DATA_DIRS:/usr/local/share:/usr/share
    for service in "$VISTREL_TEST_DATA_DIRS"/dbus-1/services/*.service; do
        [ -e "$service" ] && cp "$service" "$session/dbus-services/"
    done
fi

sed -e "s|@RUNTIME_DIR@|$XDG_RUNTIME_DIR|" -e "s|@SERVICE_DIR@|$session/dbus-services|" \
    "$here/testsession/session-bus.conf.in" >"$session/session-bus.conf"
dbus-daemon --config-file="$session/session-bus.conf" --nofork --print-address=3 \
    3>"$session/bus-address" >"$session/dbus.log" 2>&1 &
pids+=($!)
wait_for test -s "$session/bus-address" || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session/bus-address")

has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" \
        | grep -q 'boolean true'
}

if [ $wayland = 0 ]; then
    # Only an empty (or the installed) data folder: other programs' shortcut files stay out of the daemon.
    # It comes before the window manager, which may register shortcuts of its own.
    XDG_DATA_DIRS=$data_dirs kglobalaccel5 >"$session/kglobalaccel.log" 2>&1 &
    pids+=($!)
    wait_for has_owner org.kde.kglobalaccel || fail "kglobalaccel5 did not register"
fi

start_window_manager

tray_option=()
[ "${VISTREL_TEST_NO_TRAY:-0}" = 1 ] && tray_option=(--no-tray)
if [ "${VISTREL_TEST_XEMBED_TRAY:-0}" = 1 ]; then
    tray_option=(--no-tray)
    trayer --edge top --align right --widthtype pixel --width 100 --heighttype pixel --height 32 \
        --transparent false --tint 0xdcdad5 >"$session/trayer.log" 2>&1 &
    pids+=($!)
    wait_for selection_owner "_NET_SYSTEM_TRAY_S0" || fail "trayer did not take the tray"
fi
/usr/bin/python3 "$here/testsession/desktopservices.py" "$VISTREL_TEST_NOTIFICATIONS" --file-manager-log "$VISTREL_TEST_FILE_MANAGER" \
    "${tray_option[@]}" >"$session/services.log" 2>&1 &
pids+=($!)
wait_for has_owner org.freedesktop.Notifications || fail "the notification recorder did not register"
if [ ${#tray_option[@]} -eq 0 ]; then
    wait_for has_owner org.kde.StatusNotifierWatcher || fail "the tray watcher did not register"
fi

"$@"
