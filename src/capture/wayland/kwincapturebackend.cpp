// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwincapturebackend.h"

#include "kwindirectcapture.h"
#include "kwinhiddenwindowwait.h"
#include "kwinscreenshot.h"
#include "waylanddesktop.h"

#include <cmath>

namespace
{
QRect devicePixels(const QRect &logical, const QRect &desktop, qreal scale)
{
    return QRectF(QPointF(logical.topLeft() - desktop.topLeft()) * scale, QSizeF(logical.size()) * scale).toAlignedRect();
}
}

QString KWinCaptureBackend::unavailableReason()
{
    return KWinScreenshot::unavailableReason();
}

MonitorList KWinCaptureBackend::monitors()
{
    WaylandDesktop desktop;
    return desktop.read() ? desktop.monitors() : MonitorList();
}

DirectCapture *KWinCaptureBackend::capture(CaptureArea area, QObject *parent)
{
    return new KWinDirectCapture(this, area, false, parent);
}

DirectCapture *KWinCaptureBackend::captureDesktop(QObject *parent, bool withWindows)
{
    return new KWinDirectCapture(this, std::nullopt, withWindows, parent);
}

QImage KWinCaptureBackend::cut(const QPixmap &desktop, const QRect &pixels)
{
    // KWin's pictures are opaque already.
    QImage part = desktop.toImage().copy(pixels.intersected(QRect(QPoint(0, 0), desktop.size())));
    part.setDevicePixelRatio(1.0);
    return part;
}

QImage KWinCaptureBackend::screenPixels(const QRect &)
{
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
    WaylandDesktop desktop;
    return desktop.read() ? pickable(desktop) : WindowList();
}

WindowList KWinCaptureBackend::pickable(const WaylandDesktop &desktop)
{
    WindowList windows;
    const QRect logical = desktop.logicalDesktop();
    const qreal scale = desktop.desktopScale();
    const QVector<WaylandDesktop::Window> all = desktop.windows();
    for (const WaylandDesktop::Window &window : all) {
        if (window.minimized || !window.onCurrentDesktop) {
            continue;
        }
        // The protocol tells no client area apart from the frame.
        const QRect frame = devicePixels(window.geometry, logical, scale);
        windows.emplace_back(handleOf(window.uuid), window.title, frame, frame);
    }
    return windows;
}

bool KWinCaptureBackend::windowExists(WId window)
{
    const QByteArray uuid = uuids.value(window);
    WaylandDesktop desktop;
    if (uuid.isEmpty() || !desktop.read()) {
        return false;
    }
    const QVector<WaylandDesktop::Window> all = desktop.windows();
    return std::any_of(all.cbegin(), all.cend(), [&uuid](const WaylandDesktop::Window &known) {
        return known.uuid == uuid;
    });
}

void KWinCaptureBackend::raiseWindow(WId window)
{
    WaylandDesktop desktop;
    if (uuids.contains(window) && desktop.read()) {
        desktop.activate(uuids.value(window));
    }
}

QPixmap KWinCaptureBackend::windowIcon(WId window, int size)
{
    WaylandDesktop desktop;
    if (!uuids.contains(window) || !desktop.read()) {
        return QPixmap();
    }
    return desktop.icon(uuids.value(window), size);
}

WId KWinCaptureBackend::handleOf(const QByteArray &uuid)
{
    const auto known = handles.constFind(uuid);
    if (known != handles.cend()) {
        return *known;
    }
    const WId handle = WId(handles.size() + 1);
    handles.insert(uuid, handle);
    uuids.insert(handle, uuid);
    return handle;
}
