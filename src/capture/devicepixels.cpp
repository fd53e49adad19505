// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "devicepixels.h"

#include <cmath>

namespace
{
// Positions that miss a pixel boundary only by the rounding of a division
// count as on it.
constexpr qreal boundaryTolerance = 1.0 / 256;

// The tolerance is added before flooring, so 2.999 counts as 3 while 2.99 stays 2.
int floorWithTolerance(qreal value)
{
    return int(std::floor(value + boundaryTolerance));
}
}

namespace DevicePixels
{
QRect toOverlayRect(const QRect &deviceRect, qreal devicePixelRatio)
{
    // A null rectangle must skip the rounding below: at ratio 1.5, an empty one at 5 would grow to
    // the single pixel 3.
    if (devicePixelRatio == 1.0 || deviceRect.isNull()) {
        return deviceRect;
    }
    // Near edges round down and far edges up, so that the result covers every device pixel: at
    // 1.5, pixels 1 to 3 become 0 to 2.
    const int left = int(std::floor(deviceRect.left() / devicePixelRatio));
    const int top = int(std::floor(deviceRect.top() / devicePixelRatio));
    // QRect::right() is the last pixel inside; adding 1 gives the edge to scale, and subtracting 1
    // turns it back.
    const int right = int(std::ceil((deviceRect.right() + 1) / devicePixelRatio)) - 1;
    const int bottom = int(std::ceil((deviceRect.bottom() + 1) / devicePixelRatio)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect toDeviceRect(const QRect &overlayRect, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1.0) {
        return overlayRect;
    }
    // Edges are rounded, not sizes, so neighbours stay neighbours: at 1.5, overlay pixel 0 becomes
    // 0 to 1 and pixel 1 becomes 2.
    const int left = int(std::lround(overlayRect.left() * devicePixelRatio));
    const int top = int(std::lround(overlayRect.top() * devicePixelRatio));
    const int right = int(std::lround((overlayRect.right() + 1) * devicePixelRatio)) - 1;
    const int bottom = int(std::lround((overlayRect.bottom() + 1) * devicePixelRatio)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint toDevicePixel(const QPointF &position, qreal devicePixelRatio)
{
    return QPoint(floorWithTolerance(position.x() * devicePixelRatio), floorWithTolerance(position.y() * devicePixelRatio));
}

QPoint toOverlayPoint(const QPoint &pixel, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1.0) {
        return pixel;
    }
    return QPoint(floorWithTolerance(pixel.x() / devicePixelRatio), floorWithTolerance(pixel.y() / devicePixelRatio));
}
}
