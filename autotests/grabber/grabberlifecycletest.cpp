// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The grabber's life between captures: what it freezes leaves out the
// program's own windows hidden as the capture starts.

#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"

#include <QTest>

using namespace GrabberTestUtil;

namespace
{
// A window of this program over the desktop, outside the window manager's
// hands, as a menu or the overlay itself is.
class Popup : public QWidget
{
public:
    explicit Popup(const QRect &geometry)
        : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setGeometry(geometry);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::magenta);
        setPalette(colours);
        setAutoFillBackground(true);
    }
};
}

class GrabberLifecycleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowHiddenWithTheRequestIsNotInThePicture();
};

void GrabberLifecycleTest::windowHiddenWithTheRequestIsNotInThePicture()
{
    const QRect area(200, 150, 320, 240);
    const QImage before = desktopNow().copy(area);

    Popup popup(area);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QVERIFY(QTest::qWaitFor([&] {
        return desktopNow().copy(area) != before;
    }));

    // The request and the hide come in one go, as when a menu entry starts a capture.
    Grabber grabber;
    grabber.show();
    popup.hide();
    QVERIFY(QTest::qWaitFor([&] {
        return grabber.isVisible() && grabber.width() > 0;
    }));
    QVERIFY(QTest::qWaitForWindowExposed(&grabber));

    InputDriver input = InputDriver::forWidget(&grabber);
    input.drag(area.topLeft(), area.bottomRight());
    QPoint topLeft;
    const QPixmap picture = confirm(&grabber, &topLeft);
    QCOMPARE(topLeft, area.topLeft());
    QCOMPARE(differingPixels(picture.toImage(), before), 0);
}

QTEST_MAIN(GrabberLifecycleTest)

#include "grabberlifecycletest.moc"
