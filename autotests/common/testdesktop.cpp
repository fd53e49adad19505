// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "testdesktop.h"

#include "kwintestdesktop.h"
#include "x11testdesktop.h"

#include <QGuiApplication>
#include <QScreen>

// Picks the desktop for the session, works out each monitor's place in a picture of the whole
// desktop from Qt's screens, and hands out one input driver.
std::unique_ptr<TestDesktop> TestDesktop::create()
{
    if (isWaylandSession()) {
        return std::make_unique<KWinTestDesktop>();
    }
    return std::make_unique<X11TestDesktop>();
}

bool TestDesktop::isWaylandSession()
{
    // Either variable is enough.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

TestDesktop::~TestDesktop() = default;

QVector<TestDesktop::Monitor> TestDesktop::monitors() const
{
    QVector<Monitor> monitors;
    const auto screens = QGuiApplication::screens();
    QRect all;
    for (const QScreen *screen : screens) {
        // The union's corner is the picture's origin on Wayland, even when a screen lies at
        // negative coordinates.
        all |= screen->geometry();
    }
    for (const QScreen *screen : screens) {
        const QRect geometry = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        // On X11 Qt keeps a screen's corner where the server has it; on
        // Wayland the geometry is logical throughout.
        const QPoint corner = isWaylandSession() ? (QPointF(geometry.topLeft() - all.topLeft()) * ratio).toPoint() : geometry.topLeft();
        // On Wayland, with ratio 2 and the union at 0, 0, a 960 x 540 screen at 960, 0 becomes
        // 1920 x 1080 at 1920, 0.
        monitors.append({geometry, QRect(corner, (QSizeF(geometry.size()) * ratio).toSize())});
    }
    return monitors;
}

SessionInput &TestDesktop::input()
{
    // Made on first use and owned by the desktop, so the reference must not outlive it.
    if (!sessionInput) {
        sessionInput = SessionInput::create();
    }
    return *sessionInput;
}
