// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturebackend.h"

class QScreen;

/**
 * The desktop of an X server: the root window holds every monitor in device
 * pixels, the window manager publishes the windows.
 */
class X11CaptureBackend : public CaptureBackend
{
public:
    QString unavailableReason() override;
    MonitorList monitors() override;
    void prepare() override;
    DirectCapture *capture(CaptureArea area, QObject *parent) override;
    DirectCapture *captureDesktop(QObject *parent, bool withWindows) override;
    QImage cut(const QPixmap &desktop, const QRect &pixels) override;
    QImage screenPixels(const QRect &pixels) override;
    bool compositorShowsChangesLater() override;
    HiddenWindowWait *hiddenWindowWait(QObject *parent) override;
    WindowList pickableWindows() override;
    bool windowExists(WId window) override;
    void raiseWindow(WId window) override;
    QPixmap windowIcon(WId window, int size) override;

    /// The screen's rectangle in device pixels: Qt keeps a screen's top-left
    /// corner where the X server has it and divides only its size.
    static QRect deviceGeometry(const QScreen *screen);
};
