// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwindirectcapture.h"

#include "kwincapturebackend.h"
#include "kwinscreenshot.h"
#include "waylanddesktop.h"

#include <KLocalizedString>

#include <utility>

namespace
{
// Pictures come from KWinScreenshot requests, places and windows from a WaylandDesktop. begin()
// picks the path by area. The workspace and active-screen paths send their requests side by side,
// and each answer calls finishWhenRead(), which goes on once picture, desktop and client sizes are
// all there. The active-window path is a chain instead: the desktop, then for a client area the
// window's size, then the rectangle cut from the screen. An error in ask() or readDesktop() ends
// the capture through fail().
QString windowListMissing()
{
    return i18n(
        "KWin does not tell Vistrel which window is active: the desktop file org.kde.vistrel.program.desktop that allows Plasma's window list "
        "(org_kde_plasma_window_management in X-KDE-Wayland-Interfaces) is not installed.");
}
}

KWinDirectCapture::KWinDirectCapture(KWinCaptureBackend *backend, std::optional<CaptureArea> area, bool withWindows, QObject *parent)
    : DirectCapture(parent)
    , backend(backend)
    , area(area)
    , withWindows(withWindows)
{
}

KWinDirectCapture::~KWinDirectCapture() = default;

void KWinDirectCapture::ask(const QString &method, const QVariantList &arguments, const QVariantMap &options, bool pixels, const Done &done)
{
    auto screenshot = new KWinScreenshot(method, arguments, options, this);
    screenshot->setPixelsWanted(pixels);
    connect(screenshot, &KWinScreenshot::finished, this, [this, done, screenshot](bool captured) {
        // Deleted later, not here: this runs inside the request's own signal, and the lines below
        // still read from it.
        screenshot->deleteLater();
        if (!captured) {
            fail(screenshot->errorString());
            return;
        }
        done(screenshot);
    });
    screenshot->start();
}

void KWinDirectCapture::readDesktop(const std::function<void()> &done)
{
    // From here on the pointer is set, which makes finishWhenRead() wait for desktopRead as well.
    desktop = new WaylandDesktop(this);
    connect(desktop, &WaylandDesktop::ready, this, [this, done](bool read) {
        if (!read) {
            fail(desktop->errorString());
            return;
        }
        // Set before done(), since that may lead straight to finishWhenRead(), which tests it.
        desktopRead = true;
        done();
    });
    desktop->start();
}

void KWinDirectCapture::begin()
{
    if (!area || *area == CaptureArea::FullScreen) {
        captureWorkspace();
    } else if (*area == CaptureArea::CurrentScreen) {
        captureActiveScreen();
    } else {
        captureActiveWindow(*area == CaptureArea::ActiveWindowFrame);
    }
}

void KWinDirectCapture::captureWorkspace()
{
    // The windows of the same moment as the picture, asked for at once.
    if (!area && withWindows) {
        readDesktop([this] {
            // Measuring comes first: it raises clientsUnmeasured, so a picture that is already
            // here waits for the sizes. With nothing to measure the count stays 0 and the next
            // call can finish.
            measureClients();
            finishWhenRead();
        });
    }
    // For the full-screen area no desktop was asked for, so the picture alone is enough to finish.
    ask(QStringLiteral("CaptureWorkspace"), {}, {}, true, [this](KWinScreenshot *shot) {
        picture = shot->takePicture();
        finishWhenRead();
    });
}

void KWinDirectCapture::captureActiveScreen()
{
    // KWin's active screen is the one under the pointer, which a Wayland
    // client cannot ask for itself; the monitors tell where it lies.
    readDesktop([this] {
        finishWhenRead();
    });
    ask(QStringLiteral("CaptureActiveScreen"), {}, {}, true, [this](KWinScreenshot *shot) {
        // Kept for finishWhenRead(), which looks up the screen's name in the reply.
        results = shot->results();
        picture = shot->takePicture();
        finishWhenRead();
    });
}

void KWinDirectCapture::measureClients()
{
    const QVector<WaylandDesktop::Window> all = desktop->windows();
    for (const WaylandDesktop::Window &window : all) {
        const QSize frame = window.geometry.size();
        if (!KWinCaptureBackend::isPickable(window) || frame.isEmpty() || backend->clientSize(window.uuid, frame)) {
            continue;
        }
        const QVariantMap options{{QStringLiteral("include-decoration"), false}, {QStringLiteral("include-shadow"), false}};
        auto screenshot = new KWinScreenshot(QStringLiteral("CaptureWindow"), {QString::fromLatin1(window.uuid)}, options, this);
        screenshot->setPixelsWanted(false);
        // Counted before start(), which can emit finished() at once when no pipe can be made; the
        // handler then counts down again.
        ++clientsUnmeasured;
        connect(screenshot, &KWinScreenshot::finished, this, [this, screenshot, uuid = window.uuid, frame](bool captured) {
            screenshot->deleteLater();
            // A window gone meanwhile keeps its frame as its client area.
            const QVariantMap answer = screenshot->results();
            // The reply is in device pixels, the frame in logical units: 1500 x 900 at scale 1.5
            // is stored as 1000 x 600. A missing or zero scale counts as 1.
            const qreal scale = answer.value(QStringLiteral("scale"), 1.0).toReal();
            const QSize pixels(answer.value(QStringLiteral("width")).toInt(), answer.value(QStringLiteral("height")).toInt());
            if (captured && !pixels.isEmpty()) {
                backend->setClientSize(uuid, frame, (QSizeF(pixels) / (scale > 0 ? scale : 1.0)).toSize());
            }
            // A failed request is counted down too, or the capture would wait for it without end.
            --clientsUnmeasured;
            finishWhenRead();
        });
        screenshot->start();
    }
}

void KWinDirectCapture::finishWhenRead()
{
    // Called after each answer, in whatever order they come. isFinished() keeps a late answer from
    // reporting a second result, such as a picture that arrives after the desktop failed.
    if (!picture || (desktop && !desktopRead) || clientsUnmeasured > 0 || isFinished()) {
        return;
    }
    QImage grabbed = std::exchange(*picture, QImage());
    const qreal ratio = grabbed.devicePixelRatio();
    QRect rect(QPoint(0, 0), grabbed.size());
    if (area && *area == CaptureArea::CurrentScreen) {
        const QString name = results.value(QStringLiteral("screen")).toString();
        const MonitorList monitors = desktop->monitors();
        for (const Monitor &monitor : monitors) {
            // Only the position comes from the monitor; the size stays that of the picture.
            // Without a monitor of that name the rectangle stays at the origin.
            if (monitor.name == name) {
                rect.moveTopLeft(monitor.deviceRect.topLeft());
            }
        }
    }
    if (!area && desktop) {
        setWindows(backend->pickable(*desktop));
        setMonitors(desktop->monitors());
    }
    // For an area the ratio is handed over beside a picture reset to 1; the overlay's picture
    // keeps its own.
    if (area) {
        grabbed.setDevicePixelRatio(1.0);
    }
    succeed(std::move(grabbed), rect, ratio);
}

void KWinDirectCapture::captureActiveWindow(bool withFrame)
{
    readDesktop([this, withFrame] {
        if (!desktop->hasWindows()) {
            fail(windowListMissing());
            return;
        }
        const std::optional<WaylandDesktop::Window> active = desktop->activeWindow();
        if (!active) {
            fail(i18n("There is no active window to capture."));
            return;
        }
        const QRect frame = active->geometry;
        if (withFrame) {
            captureLogicalRect(frame);
            return;
        }
        const QVariantMap options{{QStringLiteral("include-decoration"), false}, {QStringLiteral("include-shadow"), false}};
        // The reply's size is all that is needed here; the pixels shown come from
        // captureLogicalRect().
        ask(QStringLiteral("CaptureWindow"), {QString::fromLatin1(active->uuid)}, options, false, [this, frame](KWinScreenshot *shot) {
            const QVariantMap answer = shot->results();
            const QSize client(answer.value(QStringLiteral("width")).toInt(), answer.value(QStringLiteral("height")).toInt());
            captureLogicalRect(clientRect(frame, client, answer.value(QStringLiteral("scale"), 1.0).toReal()));
        });
    });
}

QRect KWinDirectCapture::clientRect(const QRect &frame, const QSize &clientPixels, qreal scale)
{
    // For example, a frame of 1000 x 630 at (100, 50) and a picture of 1494 x 897 at scale 1.5:
    // the client is 996 x 598, the border 2, the top 30, and the result 996 x 598 at (102, 80).
    const QSize client = (QSizeF(clientPixels) / (scale > 0 ? scale : 1.0)).toSize();
    // A window that draws its own decorations has a picture larger than its
    // frame (its shadow), and no decoration of KWin's.
    if (client.isEmpty() || client.width() > frame.width() || client.height() > frame.height()) {
        return frame;
    }
    const int border = (frame.width() - client.width()) / 2;
    const int top = frame.height() - client.height() - border;
    // The sizes do not fit a border that is equal on three sides, as with a frame of 1000 x 600
    // and a client of 990 x 598: border 5, top -3.
    if (top < 0) {
        return frame;
    }
    return QRect(frame.topLeft() + QPoint(border, top), client);
}

void KWinDirectCapture::captureLogicalRect(const QRect &rect)
{
    const QRect logical = desktop->logicalDesktop();
    // Parts of the window beyond the monitors are cut off before KWin is asked.
    const QRect onScreen = rect.intersected(logical);
    if (onScreen.isEmpty()) {
        fail(i18n("The active window is not on the screen."));
        return;
    }
    // The types matter on D-Bus: CaptureArea takes a signed position and an unsigned size.
    const QVariantList arguments{onScreen.x(), onScreen.y(), uint(onScreen.width()), uint(onScreen.height())};
    ask(QStringLiteral("CaptureArea"), arguments, {}, true, [this, onScreen, logical](KWinScreenshot *shot) {
        QImage grabbed = shot->takePicture();
        const qreal ratio = grabbed.devicePixelRatio();
        grabbed.setDevicePixelRatio(1.0);
        // Device pixels count from the desktop's top left corner: with the desktop starting at
        // (-1920, 0), a point at (100, 50) and ratio 2 becomes (4040, 100). The size is the
        // picture's own, so rounding cannot make the two differ.
        const QRect deviceRect((QPointF(onScreen.topLeft() - logical.topLeft()) * ratio).toPoint(), grabbed.size());
        succeed(std::move(grabbed), deviceRect, ratio);
    });
}
