// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "x11windows.h"

#include <KX11Extras>
#include <NETWM>

#include <QX11Info>

namespace X11Windows
{
// Turns window ids into PickableWindow values. window() looks up a single id and pickableWindows()
// walks the stacking order; both query a KWindowInfo with the properties listed here, fetch the
// margins through readShadow() and let pickable() take them off. A KWindowInfo answers only for
// properties requested when it was built, so code that reads another one has to extend this set.
NET::Properties windowProperties()
{
    // NET::WMIconName is what KWindowInfo::iconName() reads.
    return NET::WMName | NET::WMDesktop | NET::WMState | NET::XAWMState | NET::WMFrameExtents | NET::WMVisibleIconName | NET::WMIconName | NET::WMGeometry;
}

QMargins readShadow(WId id)
{
    if (!id || !QX11Info::isPlatformX11()) {
        return QMargins();
    }
    const NETWinInfo net(QX11Info::connection(), id, QX11Info::appRootWindow(), NET::Properties(), NET::WM2GTKFrameExtents);
    const NETStrut extents = net.gtkFrameExtents();
    // The four margins stand or fall together: a single negative side discards them all.
    if (extents.left < 0 || extents.top < 0 || extents.right < 0 || extents.bottom < 0) {
        return QMargins();
    }
    return QMargins(extents.left, extents.top, extents.right, extents.bottom);
}

PickableWindow pickable(const KWindowInfo &info, const QMargins &shadow)
{
    // Margins of 20 on every side turn a 100 × 80 geometry into 60 × 40. Margins of 60 would leave
    // a negative size, so they are dropped, for the frame as well as for the client rectangle.
    const QMargins trusted = info.geometry().marginsRemoved(shadow).isEmpty() ? QMargins() : shadow;
    // The frame lies around the geometry, the shadow inside it.
    return PickableWindow(info.win(), info.iconName(), info.frameGeometry().marginsRemoved(trusted), info.geometry().marginsRemoved(trusted));
}

std::optional<PickableWindow> window(WId id)
{
    if (!id) {
        return std::nullopt;
    }
    const KWindowInfo info(id, windowProperties());
    if (!info.valid()) {
        return std::nullopt;
    }
    return pickable(info, readShadow(id));
}

WindowList pickableWindows()
{
    WindowList windows;
    const auto order = KX11Extras::stackingOrder();
    for (WId id : order) {
        // An id that is not among the managed windows is skipped before its properties are
        // queried.
        if (!KX11Extras::hasWId(id)) {
            continue;
        }
        const KWindowInfo info(id, windowProperties());
        if (!info.isMinimized() && info.isOnCurrentDesktop()) {
            windows.push_back(pickable(info, readShadow(id)));
        }
    }
    return windows;
}
}
