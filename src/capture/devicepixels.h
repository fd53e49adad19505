// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPoint>
#include <QRect>

/**
 * Between device pixels, in which the screen, its windows and the captured
 * picture are measured, and the overlay's coordinates, device pixels divided
 * by @p devicePixelRatio.
 */
namespace DevicePixels
{
// A rectangle in device pixels as the overlay rectangle that covers it.
QRect toOverlayRect(const QRect &deviceRect, qreal devicePixelRatio);

// An overlay rectangle as the device pixels it covers.
QRect toDeviceRect(const QRect &overlayRect, qreal devicePixelRatio);

// The device pixel under a position in overlay coordinates, such as
// QMouseEvent::windowPos(), which is fractional where a device pixel is
// smaller than an overlay pixel.
QPoint toDevicePixel(const QPointF &position, qreal devicePixelRatio);

// The overlay pixel that holds a device pixel.
QPoint toOverlayPoint(const QPoint &pixel, qreal devicePixelRatio);
}
