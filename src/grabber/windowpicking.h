// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "pickablewindow.h"

#include <QRect>

/**
 * The windows a capture can pick, and the one under a point.
 *
 * Window geometry comes from the capture backend in device pixels, and so are
 * the rectangles handed out here (DevicePixels converts them to the overlay's
 * coordinates).
 */
namespace WindowPicking
{
using WindowList = ::WindowList;

// The windows of the stacking order, bottom first, that are neither minimised
// nor on another desktop.
WindowList pickableWindows();

struct PointedWindow {
    const PickableWindow *window = nullptr;
    // The client area if it contains the pixel, else the whole frame; cut to
    // bounds. Neither takes a shadow the window draws itself.
    QRect rect;
};

// The top-most window of windows whose frame contains pixel, or no window.
// A window's own shadow is not part of it: what lies under the shadow is pointed at.
PointedWindow windowAt(const WindowList &windows, const QPoint &pixel, const QRect &bounds);
}
