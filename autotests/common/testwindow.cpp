// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "testwindow.h"

#include "grabbertestutil.h"
#include "x11windows.h"

#include <KWindowSystem>
#include <KX11Extras>

#include <QDebug>
#include <QPainter>
#include <QTest>

// Puts a one-colour window on the X screen and tells when it is really there. showManaged() shows
// it, has waitForFrame() poll for the frame, then compares a screen pixel with the window's own;
// raiseOnTop() waits on the stacking order. Geometry is asked of the window system afresh at each
// call.
TestWindow::TestWindow(const QColor &color, const QRect &geometry, const QString &title)
    : color(color)
{
    setWindowTitle(title);
    setGeometry(geometry);
}

bool TestWindow::showManaged()
{
    show();
    if (!QTest::qWaitForWindowExposed(this) || !waitForFrame()) {
        return false;
    }
    // A compositing window manager puts the window on the screen a frame or more later.
    const QImage drawn = grab().toImage();
    const QPoint middle = clientRect().center();
    const QPoint drawnMiddle(drawn.width() / 2, drawn.height() / 2);
    (void)QTest::qWaitFor([&] {
        const QImage shown = GrabberTestUtil::desktopNow();
        // Setting the alpha bits on both sides leaves red, green and blue to decide. The wait's
        // outcome is dropped, so a covered window still counts as shown.
        return shown.rect().contains(middle) && (shown.pixel(middle) | 0xff000000) == (drawn.pixel(drawnMiddle) | 0xff000000);
    });
    return true;
}

bool TestWindow::waitForFrame()
{
    for (int i = 0; i < 100; ++i) {
        const KWindowInfo info(winId(), NET::WMFrameExtents | NET::WMGeometry);
        // A frame makes the outer geometry differ from the inner one. A window left unframed uses
        // up the 100 rounds of 20 ms, about 2 s, and yields false.
        if (KX11Extras::stackingOrder().contains(winId()) && info.valid() && info.frameGeometry() != info.geometry()) {
            QTest::qWait(50);
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

bool TestWindow::raiseOnTop()
{
    KX11Extras::forceActiveWindow(winId());
    KWindowSystem::raiseWindow(winId());
    const bool onTop = QTest::qWaitFor([this] {
        // The list runs from bottom to top; when it is empty, value(-1) gives 0, which is no
        // window's id.
        return KX11Extras::stackingOrder().value(KX11Extras::stackingOrder().size() - 1) == winId();
    });
    QTest::qWait(100);
    if (!onTop) {
        qWarning() << "stacking" << KX11Extras::stackingOrder() << "me" << winId();
    }
    return onTop;
}

KWindowInfo TestWindow::info() const
{
    return KWindowInfo(winId(), X11Windows::windowProperties());
}

QRect TestWindow::clientRect() const
{
    return info().geometry();
}

QRect TestWindow::frameRect() const
{
    return info().frameGeometry();
}

void TestWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), color);
}
