# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Starts the window manager named by VISTREL_TEST_WM (openbox, the default, or
# kwin) on DISPLAY and waits until it has taken the screen. Source it after
# processes.sh; the logs go to `work`. KWin's settings are written into
# XDG_CONFIG_HOME, which must be the session's own.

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
    *)
        fail "unknown window manager VISTREL_TEST_WM=$VISTREL_TEST_WM (openbox or kwin)"
        ;;
    esac
}
