// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pickablewindow.h"

#include <NETWM>

#include <QX11Info>

// Reads one window's details from X11 and gives its rectangles without the shadow it draws itself.
// Both constructors end in the one that takes the margins, which settles once whether they count;
// shadow(), frameRect() and clientRect() then share that stored value. The properties asked for at
// construction must cover what is later read from info().
PickableWindow::PickableWindow(WId id, NET::Properties properties)
    : PickableWindow(KWindowInfo(id, properties), readShadow(id))
{
}

PickableWindow::PickableWindow(const KWindowInfo &info, const QMargins &shadow)
    : windowInfo(info)
    , shadowMargins(shadow)
{
    // A shadow that would leave nothing of the window is no shadow to trust.
    if (info.geometry().marginsRemoved(shadow).isEmpty()) {
        // A geometry 40 wide with margins of 20 on both sides would come out empty, so
        // clientRect() keeps all 40.
        shadowMargins = QMargins();
    }
}

const KWindowInfo &PickableWindow::info() const
{
    return windowInfo;
}

WId PickableWindow::win() const
{
    return windowInfo.win();
}

QString PickableWindow::iconName() const
{
    return windowInfo.iconName();
}

QMargins PickableWindow::shadow() const
{
    return shadowMargins;
}

QRect PickableWindow::frameRect() const
{
    // The frame lies around the geometry, the shadow inside it.
    return windowInfo.frameGeometry().marginsRemoved(shadowMargins);
}

QRect PickableWindow::clientRect() const
{
    return windowInfo.geometry().marginsRemoved(shadowMargins);
}

QMargins PickableWindow::readShadow(WId id)
{
    if (!id || !QX11Info::isPlatformX11()) {
        return QMargins();
    }
    const NETWinInfo net(QX11Info::connection(), id, QX11Info::appRootWindow(), NET::Properties(), NET::WM2GTKFrameExtents);
    const NETStrut extents = net.gtkFrameExtents();
    // Negative margins would make marginsRemoved() grow the rectangles instead of shrinking them.
    if (extents.left < 0 || extents.top < 0 || extents.right < 0 || extents.bottom < 0) {
        return QMargins();
    }
    return QMargins(extents.left, extents.top, extents.right, extents.bottom);
}
