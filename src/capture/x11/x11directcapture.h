// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturearea.h"
#include "directcapture.h"

#include <optional>

/**
 * A picture read from the X server's root window, which holds every monitor
 * in device pixels: an area of it, or all of it for the overlay. The read is
 * done within start().
 */
class X11DirectCapture : public DirectCapture
{
    Q_OBJECT

public:
    /// An area; without one, the whole desktop for the overlay.
    X11DirectCapture(std::optional<CaptureArea> area, QObject *parent);
    /// Of the whole desktop: whether the windows it can pick are listed too.
    void setWindowsWanted(bool wanted);

protected:
    void begin() override;

private:
    void captureDesktop();
    void captureArea(CaptureArea area);
    bool findArea(CaptureArea area, const QRect &desktop, QRect *rect);

    std::optional<CaptureArea> area;
    bool windowsWanted = false;
};
