// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "x11directcapture.h"

#include "desktopgrab.h"
#include "x11capturebackend.h"
#include "x11windows.h"

#include <KLocalizedString>
#include <KX11Extras>

#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
// The pointer in device pixels, straight from the X server.
std::optional<QPoint> pointerPosition()
{
    // On another Qt platform there is no X connection to query; findArea() then stays with the
    // primary screen.
    if (!QX11Info::isPlatformX11()) {
        return std::nullopt;
    }
    xcb_connection_t *connection = QX11Info::connection();
    // Sends the query and waits for its answer in one expression, a round trip to the server. xcb
    // allocates replies with malloc(), hence std::free as the deleter.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, QX11Info::appRootWindow()), nullptr),
        &std::free);
    if (!reply) {
        return std::nullopt;
    }
    return QPoint(reply->root_x, reply->root_y);
}

// A grab can span screens of different ratios but is handed on with a single one: the primary
// screen's, or 1.0 when Qt knows no screen.
qreal desktopRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
}

X11DirectCapture::X11DirectCapture(std::optional<CaptureArea> area, QObject *parent)
    : DirectCapture(parent)
    , area(area)
{
}

void X11DirectCapture::setWindowsWanted(bool wanted)
{
    windowsWanted = wanted;
}

// The optional area given to the constructor decides the route: with one, the root window is read
// and cropped to it; without one, the whole desktop is read, along with the window list when it is
// wanted.
void X11DirectCapture::begin()
{
    if (area) {
        captureArea(*area);
    } else {
        captureDesktop();
    }
}

void X11DirectCapture::captureDesktop()
{
    // The windows before the picture, which they cannot change.
    if (windowsWanted) {
        setWindows(X11Windows::pickableWindows());
    }
    QPixmap desktop = DesktopGrab::grabDesktop();
    if (desktop.isNull()) {
        fail(i18n("The desktop could not be read."));
        return;
    }
    const QRect rect = desktop.rect();
    // A pixmap's rect() starts at (0, 0) and counts device pixels, so the ratio has to travel
    // beside it.
    succeed(desktop.toImage(), rect, desktop.devicePixelRatio());
}

void X11DirectCapture::captureArea(CaptureArea area)
{
    // Qt's grab is the fallback when this one returns a null image; the capture fails only when
    // both do.
    QImage desktop = DesktopGrab::grabRootWindowShm();
    if (desktop.isNull()) {
        desktop = DesktopGrab::grabRootWindowQt().toImage();
    }
    if (desktop.isNull()) {
        fail(i18n("The desktop could not be read."));
        return;
    }
    // Whether the image is moved or copied below, it carries this ratio, so its pixels count one
    // to one; the desktop's ratio goes to succeed() separately.
    desktop.setDevicePixelRatio(1.0);
    QRect rect;
    // For a missing or off-screen active window findArea() has already called fail() with its own
    // message, so nothing more is reported here.
    if (!findArea(area, desktop.rect(), &rect)) {
        return;
    }
    // The whole grab needs no copy; it lets go of the grab's memory when it goes.
    QImage grabbed = rect == desktop.rect() ? std::move(desktop) : desktop.copy(rect);
    DesktopGrab::makeOpaque(&grabbed);
    succeed(std::move(grabbed), rect, desktopRatio());
}

// Writes the area to rect in pixels of the grab. Screens and windows are clipped to the desktop,
// because QImage::copy() would fill whatever lies outside it with empty pixels.
bool X11DirectCapture::findArea(CaptureArea area, const QRect &desktop, QRect *rect)
{
    switch (area) {
    case CaptureArea::FullScreen:
        *rect = desktop;
        return true;
    case CaptureArea::CurrentScreen: {
        const QScreen *current = QGuiApplication::primaryScreen();
        if (const auto pointer = pointerPosition()) {
            const auto screens = QGuiApplication::screens();
            for (const QScreen *screen : screens) {
                // Pointer and rectangle are both in device pixels, so they compare directly. A
                // screen 1920 wide at x = 0 contains 0 to 1919; a pointer at 1920 belongs to its
                // neighbour. Where screens overlap, the first in Qt's list wins.
                if (X11CaptureBackend::deviceGeometry(screen).contains(*pointer)) {
                    current = screen;
                    break;
                }
            }
        }
        *rect = current ? X11CaptureBackend::deviceGeometry(current).intersected(desktop) : desktop;
        return true;
    }
    case CaptureArea::ActiveWindowFrame:
    case CaptureArea::ActiveWindowClient: {
        // With no active window the id is 0, for which window() returns nothing, just as for a
        // window whose information is not valid.
        const std::optional<PickableWindow> window = X11Windows::window(KX11Extras::activeWindow());
        if (!window) {
            fail(i18n("There is no active window to capture."));
            return false;
        }
        *rect = (area == CaptureArea::ActiveWindowFrame ? window->frameRect() : window->clientRect()).intersected(desktop);
        // A window 400 pixels wide at x = -100 keeps the 300 pixels that are on the desktop; at x
        // = -400 nothing is left of it and there is no picture to take.
        if (rect->isEmpty()) {
            fail(i18n("The active window is not on the screen."));
            return false;
        }
        return true;
    }
    }
    return false;
}
