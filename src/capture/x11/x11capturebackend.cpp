// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "x11capturebackend.h"

#include "desktopgrab.h"
#include "unmapwait.h"
#include "x11directcapture.h"
#include "x11windows.h"

#include <KWindowSystem>
#include <KX11Extras>

#include <QGuiApplication>
#include <QScreen>

// Answers each request of the capture interface on an X server by passing it to a helper:
// DesktopGrab reads and cuts pixels, X11DirectCapture runs a capture, UnmapWait watches hidden
// windows, X11Windows and the KDE window classes deal with windows. The backend keeps no state of
// its own between calls. Rectangles of monitors come from deviceGeometry(), which X11DirectCapture
// uses too, so both place a screen at the same device pixels.
QString X11CaptureBackend::unavailableReason()
{
    return QString();
}

MonitorList X11CaptureBackend::monitors()
{
    MonitorList monitors;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        monitors.append({screen->name(), screen->geometry(), deviceGeometry(screen), screen->devicePixelRatio()});
    }
    return monitors;
}

void X11CaptureBackend::prepare()
{
    DesktopGrab::prepare();
}

DirectCapture *X11CaptureBackend::capture(CaptureArea area, QObject *parent)
{
    return new X11DirectCapture(area, parent);
}

DirectCapture *X11CaptureBackend::captureDesktop(QObject *parent, bool withWindows)
{
    // Passing no area makes begin() read the whole desktop. The window flag has to be set before
    // the capture starts, because begin() is where it is read.
    auto capture = new X11DirectCapture(std::nullopt, parent);
    capture->setWindowsWanted(withWindows);
    return capture;
}

QImage X11CaptureBackend::cut(const QPixmap &desktop, const QRect &pixels)
{
    return DesktopGrab::opaqueCut(desktop, pixels);
}

QImage X11CaptureBackend::screenPixels(const QRect &pixels)
{
    return UnmapWait::screenPixels(pixels);
}

bool X11CaptureBackend::compositorShowsChangesLater()
{
    return UnmapWait::compositorRuns();
}

HiddenWindowWait *X11CaptureBackend::hiddenWindowWait(QObject *parent)
{
    return new UnmapWait(parent);
}

WindowList X11CaptureBackend::pickableWindows()
{
    return X11Windows::pickableWindows();
}

bool X11CaptureBackend::windowExists(WId window)
{
    return KX11Extras::hasWId(window);
}

void X11CaptureBackend::raiseWindow(WId window)
{
    KWindowSystem::raiseWindow(window);
}

QPixmap X11CaptureBackend::windowIcon(WId window, int size)
{
    return KX11Extras::icon(window, size, size, true);
}

QRect X11CaptureBackend::deviceGeometry(const QScreen *screen)
{
    const QRect logical = screen->geometry();
    // A logical size of 1280 × 720 at (1920, 0) with ratio 1.5 gives 1920 × 1080, still at (1920,
    // 0). The product is computed in floating point and toSize() rounds it to whole pixels.
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
}
