// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwincapturebackend.h"

#include "kwindirectcapture.h"
#include "kwinhiddenwindowwait.h"
#include "kwinscreenshot.h"
#include "kwinwindowcapture.h"
#include "waylanddesktop.h"

#include <QCoreApplication>

#include <cmath>

namespace
{
// Answers questions about a Wayland desktop from one shared WaylandDesktop, and makes a separate
// capture object for each picture. Monitor, window and icon queries read the desktop first and
// give an empty result when that fails. The compositor knows a window by its uuid, callers by a
// number handed out while the pickable windows are listed, so later calls about a window need a
// number from such a list. Client sizes stored with setClientSize() refine the lists made
// afterwards.
QRect devicePixels(const QRect &logical, const QRect &desktop, qreal scale)
{
    // Positions count from the desktop's top-left corner, which need not be at 0, 0. Rounding goes
    // outwards: at scale 1.5, a left edge at 101 and a width of 101 span 151.5 to 303, which
    // becomes 151 to 303.
    return QRectF(QPointF(logical.topLeft() - desktop.topLeft()) * scale, QSizeF(logical.size()) * scale).toAlignedRect();
}
}

QString KWinCaptureBackend::unavailableReason()
{
    return KWinScreenshot::unavailableReason();
}

MonitorList KWinCaptureBackend::monitors()
{
    WaylandDesktop *desktop = this->desktop();
    return desktop && desktop->read() ? desktop->monitors() : MonitorList();
}

void KWinCaptureBackend::prepare()
{
    if (WaylandDesktop *desktop = this->desktop()) {
        desktop->start();
    }
}

WaylandDesktop *KWinCaptureBackend::desktop()
{
    // Created on first use and owned by the application object. Before that object exists the
    // result is null, which callers have to check.
    if (!sharedDesktop && QCoreApplication::instance()) {
        sharedDesktop = new WaylandDesktop(QCoreApplication::instance());
    }
    return sharedDesktop;
}

DirectCapture *KWinCaptureBackend::capture(CaptureArea area, QObject *parent)
{
    return new KWinDirectCapture(this, area, false, parent);
}

DirectCapture *KWinCaptureBackend::captureDesktop(QObject *parent, bool withWindows)
{
    // No area stands for the whole desktop here.
    return new KWinDirectCapture(this, std::nullopt, withWindows, parent);
}

QImage KWinCaptureBackend::cut(const QPixmap &desktop, const QRect &pixels)
{
    // KWin's pictures are opaque already.
    QImage part = desktop.toImage().copy(pixels.intersected(QRect(QPoint(0, 0), desktop.size())));
    // The copy takes over the ratio of the desktop picture, while callers expect one image pixel
    // per device pixel.
    part.setDevicePixelRatio(1.0);
    return part;
}

QImage KWinCaptureBackend::screenPixels(const QRect &)
{
    // A null picture tells the caller that the screen cannot be read at once.
    return QImage();
}

bool KWinCaptureBackend::compositorShowsChangesLater()
{
    return false;
}

HiddenWindowWait *KWinCaptureBackend::hiddenWindowWait(QObject *parent)
{
    return new KWinHiddenWindowWait(parent);
}

WindowList KWinCaptureBackend::pickableWindows()
{
    WaylandDesktop *desktop = this->desktop();
    return desktop && desktop->read() ? pickable(*desktop) : WindowList();
}

WindowList KWinCaptureBackend::pickable(const WaylandDesktop &desktop)
{
    WindowList windows;
    const QRect logical = desktop.logicalDesktop();
    const qreal scale = desktop.desktopScale();
    const QVector<WaylandDesktop::Window> all = desktop.windows();
    for (const WaylandDesktop::Window &window : all) {
        if (!isPickable(window)) {
            continue;
        }
        // The protocol tells no client area apart from the frame: a picture
        // of the window without KWin's decoration tells its size.
        const std::optional<QSize> client = clientSize(window.uuid, window.geometry.size());
        // Still in logical units, as devicePixels() scales the result next. Without a known client
        // size the frame serves for both rectangles.
        const QRect clientArea = client ? KWinDirectCapture::clientRect(window.geometry, *client, 1.0) : window.geometry;
        windows.emplace_back(handleOf(window.uuid), window.title, devicePixels(window.geometry, logical, scale), devicePixels(clientArea, logical, scale));
    }
    return windows;
}

// Process and title must both match for a window to count as the overlay, so the program's other
// windows can still be picked.
bool KWinCaptureBackend::isPickable(const WaylandDesktop::Window &window)
{
    // The overlay's own full-screen windows, where there is no layer shell, are not among them
    // (Qt adds the program's name to a title on Wayland).
    const bool overlay = window.pid == quint32(QCoreApplication::applicationPid()) && window.title.startsWith(QLatin1String("Vistrel overlay"));
    return !window.minimized && window.onCurrentDesktop && !overlay;
}

std::optional<QSize> KWinCaptureBackend::clientSize(const QByteArray &uuid, const QSize &frame) const
{
    const auto known = clients.constFind(uuid);
    // A stored size holds only for the frame size it was stored with: after a resize from 800 x
    // 600 to 900 x 600 it counts as unknown until setClientSize() is called again.
    if (known == clients.cend() || known->first != frame) {
        return std::nullopt;
    }
    return known->second;
}

void KWinCaptureBackend::setClientSize(const QByteArray &uuid, const QSize &frame, const QSize &client)
{
    clients.insert(uuid, {frame, client});
}

DirectCapture *KWinCaptureBackend::captureWindowAlone(WId window, bool withDecoration, QObject *parent)
{
    const QByteArray uuid = uuids.value(window);
    // An unknown handle gives an empty uuid and so null, the same answer as from a backend that
    // cannot draw windows alone.
    return uuid.isEmpty() ? nullptr : new KWinWindowCapture(uuid, withDecoration, parent);
}

bool KWinCaptureBackend::windowExists(WId window)
{
    const QByteArray uuid = uuids.value(window);
    WaylandDesktop *desktop = this->desktop();
    if (uuid.isEmpty() || !desktop || !desktop->read()) {
        return false;
    }
    // Looks through all windows, not just the pickable ones, so a window minimised since it was
    // listed still exists.
    const QVector<WaylandDesktop::Window> all = desktop->windows();
    return std::any_of(all.cbegin(), all.cend(), [&uuid](const WaylandDesktop::Window &known) {
        return known.uuid == uuid;
    });
}

void KWinCaptureBackend::raiseWindow(WId window)
{
    WaylandDesktop *desktop = this->desktop();
    // Unknown handles and an unreadable desktop are passed over silently.
    if (uuids.contains(window) && desktop && desktop->read()) {
        desktop->activate(uuids.value(window));
    }
}

QPixmap KWinCaptureBackend::windowIcon(WId window, int size)
{
    WaylandDesktop *desktop = this->desktop();
    if (!uuids.contains(window) || !desktop || !desktop->read()) {
        return QPixmap();
    }
    return desktop->icon(uuids.value(window), size);
}

// Gives a window the same number in every list, and keeps both directions in step: handles finds
// the number, uuids the way back.
WId KWinCaptureBackend::handleOf(const QByteArray &uuid)
{
    const auto known = handles.constFind(uuid);
    if (known != handles.cend()) {
        return *known;
    }
    // Numbers start at 1, so 0 is never a window. They stay unique only while no entry is removed:
    // with 1 and 2 given out, dropping one would make the next number 2 again.
    const WId handle = WId(handles.size() + 1);
    handles.insert(uuid, handle);
    uuids.insert(handle, uuid);
    return handle;
}
