// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturearea.h"
#include "monitor.h"
#include "pickablewindow.h"

#include <QImage>
#include <QPixmap>
#include <QString>

class DirectCapture;
class HiddenWindowWait;
class QObject;

/**
 * How the program reads the desktop: its pixels, its monitors and its
 * windows, from the window system the session runs on. The overlay, the
 * captures without it and the capture into a file ask this alone.
 *
 * Rectangles are device pixels of the picture of the whole desktop.
 */
class CaptureBackend
{
public:
    virtual ~CaptureBackend();

    /// The backend of this session, chosen once: KWin's in a Wayland session,
    /// also where the program itself runs on XWayland, the X server's otherwise.
    static CaptureBackend *instance();
    /// Whether the session is a Wayland one (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland).
    static bool isWaylandSession();

    /// Empty when the window system offers what captures need; else a message
    /// for the user naming what is missing.
    virtual QString unavailableReason() = 0;

    /// The monitors, each with its part of the desktop picture.
    virtual MonitorList monitors() = 0;

    /// Sets up what the first picture of the desktop would otherwise pay for.
    virtual void prepare();

    /// A capture of @p area as the desktop is at start(); owned by @p parent.
    virtual DirectCapture *capture(CaptureArea area, QObject *parent) = 0;
    /// The whole desktop for the overlay, as it is at start(), with the
    /// windows it can pick when @p withWindows; owned by @p parent.
    virtual DirectCapture *captureDesktop(QObject *parent, bool withWindows) = 0;
    /// The part inside @p pixels of a picture from captureDesktop(), opaque,
    /// at a device pixel ratio of 1. For a picture that is not shown again:
    /// the part may share its memory.
    virtual QImage cut(const QPixmap &desktop, const QRect &pixels) = 0;

    /// What the screen shows in @p pixels now, opaque, or a null picture
    /// where the window system cannot tell at once.
    virtual QImage screenPixels(const QRect &pixels) = 0;
    /// Whether a compositor shows what changed only with its next frame.
    virtual bool compositorShowsChangesLater() = 0;
    /// Waits for the program's hidden windows to leave the screen; owned by @p parent.
    virtual HiddenWindowWait *hiddenWindowWait(QObject *parent) = 0;

    /// The windows a capture can pick: neither minimised nor on another
    /// desktop, bottom of the stacking order first.
    virtual WindowList pickableWindows() = 0;
    /// A window of pickableWindows() as the window system draws it alone,
    /// hidden parts included, with or without its decorations; owned by
    /// @p parent. Null where windows are read from the screen only: the
    /// window is raised first.
    virtual DirectCapture *captureWindowAlone(WId window, bool withDecoration, QObject *parent);
    /// Whether a window of pickableWindows() is still there.
    virtual bool windowExists(WId window) = 0;
    /// Raises a window of pickableWindows() above the others.
    virtual void raiseWindow(WId window) = 0;
    /// The icon of a window of pickableWindows(), about @p size pixels square.
    virtual QPixmap windowIcon(WId window, int size) = 0;
};
