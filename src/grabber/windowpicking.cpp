// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "windowpicking.h"

#include <KX11Extras>

namespace WindowPicking
{
// Takes a snapshot of the windows worth picking and finds the one under a pixel by searching that
// snapshot. The answer points into the list, so the list must outlive it unchanged.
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
        const KWindowInfo info(id, windowProperties());
        if (!info.isMinimized() && info.isOnCurrentDesktop()) {
            windows.emplace_back(info, PickableWindow::readShadow(id));
        }
    }
    return windows;
}

PointedWindow windowAt(const WindowList &windows, const QPoint &pixel, const QRect &bounds)
{
    // The list runs bottom first, so walking it backwards meets the top-most frame first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QRect frame = it->frameRect();
        if (!frame.contains(pixel)) {
            continue;
        }
        const QRect client = it->clientRect();
        // A pixel on a title bar lies in the frame but outside the client area, so it picks the
        // whole frame.
        const QRect rect = client.contains(pixel) ? client : frame;
        return {&*it, rect.intersected(bounds)};
    }
    return {};
}
}
