// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "windowpicking.h"

#include <KX11Extras>

#include <cmath>

namespace
{
// Positions that miss a pixel boundary only by the rounding of a division
// count as on it.
constexpr qreal boundaryTolerance = 1.0 / 256;

int floorWithTolerance(qreal value)
{
    return int(std::floor(value + boundaryTolerance));
}
}

namespace WindowPicking
{
NET::Properties windowProperties()
{
    // NET::WMIconName is what KWindowInfo::iconName() reads.
    return NET::WMName | NET::WMDesktop | NET::WMState | NET::XAWMState | NET::WMFrameExtents | NET::WMVisibleIconName | NET::WMIconName | NET::WMGeometry;
}

WindowList pickableWindows()
{
    WindowList windows;
    const auto order = KX11Extras::stackingOrder();
    for (WId id : order) {
        if (!KX11Extras::hasWId(id)) {
            continue;
        }
        KWindowInfo info(id, windowProperties());
        if (!info.isMinimized() && info.isOnCurrentDesktop()) {
            windows.push_back(info);
        }
    }
    return windows;
}

PointedWindow windowAt(const WindowList &windows, const QPoint &pixel, const QRect &bounds)
{
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QRect frame = it->frameGeometry();
        if (!frame.contains(pixel)) {
            continue;
        }
        const QRect client = it->geometry();
        const QRect rect = client.contains(pixel) ? client : frame;
        return {&*it, rect.intersected(bounds)};
    }
    return {};
}

QRect toOverlayRect(const QRect &deviceRect, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1.0 || deviceRect.isNull()) {
        return deviceRect;
    }
    const int left = int(std::floor(deviceRect.left() / devicePixelRatio));
    const int top = int(std::floor(deviceRect.top() / devicePixelRatio));
    const int right = int(std::ceil((deviceRect.right() + 1) / devicePixelRatio)) - 1;
    const int bottom = int(std::ceil((deviceRect.bottom() + 1) / devicePixelRatio)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect toDeviceRect(const QRect &overlayRect, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1.0) {
        return overlayRect;
    }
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
