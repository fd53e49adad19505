// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "directcapture.h"

#include "desktopgrab.h"
#include "devicepixels.h"
#include "pickablewindow.h"
#include "windowpicking.h"

#include <KLocalizedString>
#include <KX11Extras>

#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace
{
// The pointer in device pixels, straight from the X server.
std::optional<QPoint> pointerPosition()
{
    if (!QX11Info::isPlatformX11()) {
        return std::nullopt;
    }
    xcb_connection_t *connection = QX11Info::connection();
    // Owns the reply, which xcb allocates with malloc.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, QX11Info::appRootWindow()), nullptr),
        &std::free);
    if (!reply) {
        return std::nullopt;
    }
    return QPoint(reply->root_x, reply->root_y);
}

// Falls back to 1 when there is no screen.
qreal desktopRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
}

DirectCapture::DirectCapture(CaptureArea area)
    : area(area)
{
}

// Reads the desktop first and finds the area afterwards, as the area is clipped to the picture
// that was read.
bool DirectCapture::capture()
{
    // The object may capture again, and an earlier failure must not show through.
    error.clear();
    QImage desktop = DesktopGrab::grabRootWindowShm();
    if (desktop.isNull()) {
        desktop = DesktopGrab::grabRootWindowQt().toImage();
    }
    if (desktop.isNull()) {
        error = i18n("The desktop could not be read.");
        return false;
    }
    // A cut made with copy() inherits this ratio.
    desktop.setDevicePixelRatio(1.0);
    if (!findArea(desktop.rect())) {
        return false;
    }
    // The whole grab needs no copy; it lets go of the grab's memory when it goes.
    grabbed = rect == desktop.rect() ? std::move(desktop) : desktop.copy(rect);
    // Done after the cut, so only the pixels that are kept are passed over.
    DesktopGrab::makeOpaque(&grabbed);
    return true;
}

// Sets rect on success, or error when there is no usable window.
bool DirectCapture::findArea(const QRect &desktop)
{
    switch (area) {
    case CaptureArea::FullScreen:
        rect = desktop;
        return true;
    case CaptureArea::CurrentScreen: {
        // Stays the choice when the pointer cannot be read or lies on no screen; without a primary
        // screen either, the whole desktop is taken.
        const QScreen *current = QGuiApplication::primaryScreen();
        if (const auto pointer = pointerPosition()) {
            const auto screens = QGuiApplication::screens();
            for (const QScreen *screen : screens) {
                if (deviceGeometry(screen).contains(*pointer)) {
                    current = screen;
                    break;
                }
            }
        }
        // Clipped because the rounded size of a scaled screen may reach past the picture.
        rect = current ? deviceGeometry(current).intersected(desktop) : desktop;
        return true;
    }
    case CaptureArea::ActiveWindowFrame:
    case CaptureArea::ActiveWindowClient: {
        const WId active = KX11Extras::activeWindow();
        const PickableWindow window(active, WindowPicking::windowProperties());
        if (!active || !window.info().valid()) {
            error = i18n("There is no active window to capture.");
            return false;
        }
        // A window 500 pixels wide at x = -100 gives the 400 pixels from 0 to 399.
        rect = (area == CaptureArea::ActiveWindowFrame ? window.frameRect() : window.clientRect()).intersected(desktop);
        if (rect.isEmpty()) {
            error = i18n("The active window is not on the screen.");
            return false;
        }
        return true;
    }
    }
    return false;
}

QImage DirectCapture::picture() const
{
    return grabbed;
}

QRect DirectCapture::deviceRect() const
{
    return rect;
}

QPoint DirectCapture::topLeft() const
{
    // Rounds down: x = 201 at a ratio of 2 gives 100.
    return DevicePixels::toOverlayRect(rect, desktopRatio()).topLeft();
}

QString DirectCapture::errorString() const
{
    return error;
}

QRect DirectCapture::deviceGeometry(const QScreen *screen)
{
    const QRect logical = screen->geometry();
    // A screen at (3840, 0) with a logical size of 1920 x 1080 and a ratio of 2 keeps its corner
    // and becomes 3840 x 2160.
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
}
