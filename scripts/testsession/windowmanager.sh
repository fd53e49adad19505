# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Starts the window manager named by VISTREL_TEST_WM (openbox, the default,
# kwin or kwin-wayland) and waits until it has taken the screen: openbox and
# kwin on DISPLAY; kwin-wayland is a Wayland compositor of its own, with
# XWayland, and exports WAYLAND_DISPLAY and DISPLAY. Source it after
# processes.sh, with the session bus running and has_owner defined; the logs
# go to `work`. KWin's settings are written into XDG_CONFIG_HOME, which must
# be the session's own.

# Prints the id of the window owning the selection named $1, or fails.
selection_owner() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/selectionowner.py" "$1"
}

has_wm_check() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

kwin_composites() {
    dbus-send --session --print-reply --dest=org.kde.KWin /Compositor org.freedesktop.DBus.Properties.Get \
        string:org.kde.kwin.Compositing string:active | grep -q 'boolean true'
}

write_kwin_settings() {
    mkdir -p "$XDG_CONFIG_HOME"
    # Compositing with OpenGL, which runs on Xvfb in Mesa's software renderer:
    # this KWin has no XRender backend any more, and it composites in
    # software only when told to through KWIN_COMPOSE=O2. No animation
    # and no effect that dims, fades or moves windows by itself: what a test
    # reads from the screen is what the windows drew, with the decorations'
    # shadows. No screen-edge action, which the pointer would trigger.
    cat >"$XDG_CONFIG_HOME/kwinrc" <<'EOF'
[Compositing]
Backend=OpenGL
Enabled=true
GLCore=false
OpenGLIsUnsafe=false
WindowsBlockCompositing=false

[Plugins]
blurEnabled=false
contrastEnabled=false
desktopchangeosdEnabled=false
dialogparentEnabled=false
dimscreenEnabled=false
fadeEnabled=false
fadingpopupsEnabled=false
frozenappEnabled=false
fullscreenEnabled=false
kwin4_effect_dialogparentEnabled=false
kwin4_effect_dimscreenEnabled=false
kwin4_effect_fadeEnabled=false
kwin4_effect_fadingpopupsEnabled=false
kwin4_effect_frozenappEnabled=false
kwin4_effect_fullscreenEnabled=false
kwin4_effect_loginEnabled=false
kwin4_effect_maximizeEnabled=false
kwin4_effect_morphingpopupsEnabled=false
kwin4_effect_scaleEnabled=false
kwin4_effect_squashEnabled=false
kwin4_effect_windowapertureEnabled=false
loginEnabled=false
maximizeEnabled=false
morphingpopupsEnabled=false
overviewEnabled=false
scaleEnabled=false
screenedgeEnabled=false
slideEnabled=false
slidingpopupsEnabled=false
squashEnabled=false
startupfeedbackEnabled=false
windowapertureEnabled=false
windowviewEnabled=false
zoomEnabled=false

[ElectricBorders]
Bottom=None
BottomLeft=None
BottomRight=None
Left=None
Right=None
Top=None
TopLeft=None
TopRight=None

[Effect-overview]
BorderActivate=9

[Effect-windowview]
BorderActivate=9

[TabBox]
BorderActivate=9

[Windows]
ElectricBorders=0
EOF
    cat >"$XDG_CONFIG_HOME/kdeglobals" <<'EOF'
[KDE]
AnimationDurationFactor=0
EOF
}

# Waits up to thirty seconds: KWin takes a few seconds to start on a busy machine.
wait_long_for() {
    for _ in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The packaged kwin_wayland carries a file capability, which a sandbox may
# refuse to execute; a copy carries none.
runnable_kwin_wayland() {
    local packaged
    packaged=$(command -v kwin_wayland) || return 1
    if "$packaged" --version >/dev/null 2>&1; then
        echo "$packaged"
        return 0
    fi
    cp "$packaged" "$work/kwin_wayland" && "$work/kwin_wayland" --version >/dev/null 2>&1 || return 1
    echo "$work/kwin_wayland"
}

# The system's data folders without their kglobalaccel/ folder: KWin hosts
# the shortcut daemon, which would load other programs' shortcut files (one
# of them may hold Meta+Print) as kglobalaccel5 does without data_dirs.
shared_data_without_shortcuts() {
    local folder=$work/kwin-share entry
    mkdir -p "$folder"
    for entry in /usr/share/*; do
        [ "$(basename "$entry")" = kglobalaccel ] || ln -s "$entry" "$folder/"
    done
    echo "$folder"
}

kwin_owns_its_names() {
    has_owner org.kde.KWin && has_owner org.kde.KWin.ScreenShot2 && has_owner org.kde.kglobalaccel
}

start_kwin_wayland() {
    local kwin size width height socket=vistrel-test
    kwin=$(runnable_kwin_wayland) || fail "kwin_wayland cannot be run"
    size=${VISTREL_TEST_SCREEN:-1920x1080x24}
    width=${size%%x*}
    height=${size#*x}
    height=${height%%x*}
    write_kwin_settings
    # KWin starts this once XWayland is there, with DISPLAY set, and ends
    # when it ends: it tells the display and its own id.
    cat >"$work/session-started.sh" <<EOF
#!/bin/sh
echo "\$DISPLAY \$\$" >"$work/xwayland.part" && mv "$work/xwayland.part" "$work/xwayland"
exec sleep 2147483647
EOF
    chmod +x "$work/session-started.sh"
    local environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    if [ "${VISTREL_TEST_PERMISSION_CHECKS:-0}" = 1 ]; then
        environment+=(-u KWIN_SCREENSHOT_NO_PERMISSION_CHECKS -u KWIN_WAYLAND_NO_PERMISSION_CHECKS)
    else
        environment+=(KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)
    fi
    environment+=("XDG_DATA_DIRS=${data_dirs:-$work/no-data}:$(shared_data_without_shortcuts)")
    # From the root folder: KWin takes a relative Exec of a desktop file as
    # relative to its own working folder.
    (cd / && exec "${environment[@]}" "$kwin" --virtual --xwayland --socket "$socket" --no-lockscreen \
        --width "$width" --height "$height" --output-count "${VISTREL_TEST_OUTPUTS:-1}" --scale "${VISTREL_TEST_SCALE:-1}" \
        --exit-with-session "$work/session-started.sh") >"$work/kwin.log" 2>&1 &
    pids+=($!)
    wait_long_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "kwin_wayland made no Wayland socket"
    wait_long_for kwin_owns_its_names || fail "kwin_wayland did not take its names on the session bus"
    wait_long_for test -s "$work/xwayland" || fail "kwin_wayland did not start XWayland"
    export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
    export DISPLAY
    DISPLAY=$(cut -d ' ' -f 1 "$work/xwayland")
    pids+=("$(cut -d ' ' -f 2 "$work/xwayland")")
    wait_long_for xdpyinfo || fail "XWayland does not answer on $DISPLAY"
}

start_window_manager() {
    case ${VISTREL_TEST_WM:-openbox} in
    openbox)
        openbox >"$work/openbox.log" 2>&1 &
        pids+=($!)
        wait_for has_wm_check || fail "openbox did not start"
        ;;
    kwin)
        write_kwin_settings
        KWIN_COMPOSE=O2 kwin_x11 >"$work/kwin.log" 2>&1 &
        pids+=($!)
        wait_long_for has_wm_check || fail "kwin_x11 did not start"
        # KWin owns the compositing selection also when it gave up compositing.
        wait_long_for selection_owner _NET_WM_CM_S0 || fail "kwin_x11 took no compositing selection"
        wait_long_for kwin_composites || fail "kwin_x11 does not composite"
        ;;
    kwin-wayland)
        start_kwin_wayland
        ;;
    *)
        fail "unknown window manager VISTREL_TEST_WM=$VISTREL_TEST_WM (openbox, kwin or kwin-wayland)"
        ;;
    esac
}
