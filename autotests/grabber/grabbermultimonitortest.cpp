// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Runs on two monitors side by side: scripts/grabber-xserver.sh two-monitors.

#include "desktopgrab.h"
#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "testwindow.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace GrabberTestUtil;

// Two managed windows, red and blue, stand on a desktop 3840 pixels wide, and each case opens a
// new grabber over them. init() grabs the desktop before the grabber starts, so the cases can
// compare the overlay's geometry and the confirmed pictures with a screen that has no overlay on
// it. The windows are shared by all cases; the grabber and its input driver are not.
class GrabberMultiMonitorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyGrabCoversEveryMonitor();
    void rectangleAcrossTwoMonitorsIsCapturedWhole();
    void windowOnTheSecondMonitorIsCapturedLive();

private:
    std::unique_ptr<TestWindow> left;
    std::unique_ptr<TestWindow> right;
    std::unique_ptr<Grabber> grabber;
    InputDriver input;
    QImage desktop;
};

void GrabberMultiMonitorTest::initTestCase()
{
    // A skip in initTestCase() skips every case of the class.
    if (QGuiApplication::screens().size() < 2) {
        QSKIP("needs two monitors: run it through scripts/grabber-xserver.sh two-monitors");
    }
    // The fixed coordinates in the cases rely on this exact layout.
    QCOMPARE(QGuiApplication::primaryScreen()->virtualGeometry(), QRect(0, 0, 3840, 1080));
    left = std::make_unique<TestWindow>(Qt::red, QRect(1500, 200, 500, 400), QStringLiteral("left"));
    right = std::make_unique<TestWindow>(Qt::blue, QRect(2400, 300, 600, 400), QStringLiteral("right"));
    QVERIFY(left->showManaged());
    QVERIFY(right->showManaged());
}

void GrabberMultiMonitorTest::init()
{
    QVERIFY(right->raiseOnTop());
    // Has to come before the grabber starts, or the overlay would be in the reference picture.
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);
    // The driver is tied to one widget, so it is made again for each grabber.
    input = InputDriver::forWidget(grabber.get());
}

void GrabberMultiMonitorTest::cleanup()
{
    grabber.reset();
}

void GrabberMultiMonitorTest::everyGrabCoversEveryMonitor()
{
    QCOMPARE(desktop.size(), QSize(3840, 1080));
    QCOMPARE(DesktopGrab::grabRootWindowQt().size(), QSize(3840, 1080));
    QCOMPARE(grabber->geometry(), QRect(0, 0, 3840, 1080));
    // Both windows, one on each monitor, are in the frozen picture.
    QCOMPARE(QColor(desktop.pixel(left->clientRect().center())), QColor(Qt::red));
    QCOMPARE(QColor(desktop.pixel(right->clientRect().center())), QColor(Qt::blue));
}

void GrabberMultiMonitorTest::rectangleAcrossTwoMonitorsIsCapturedWhole()
{
    // Built from two corners, both included, so the picture must be 901 x 401 pixels.
    const QRect across(QPoint(1700, 250), QPoint(2600, 650));
    input.drag(across.topLeft(), across.bottomRight());
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, across.topLeft());
    QCOMPARE(picture.size(), across.size());
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(across)), 0);
}

void GrabberMultiMonitorTest::windowOnTheSecondMonitorIsCapturedLive()
{
    const QRect client = right->clientRect();
    const QPoint inside = client.topLeft() + QPoint(40, 40);
    // The pointer rests on the window first, then the click chooses it; the picture must be its
    // client area, without the frame.
    input.move(inside);
    input.click(inside);
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, client.topLeft());
    QCOMPARE(picture.size(), client.size());
    QCOMPARE(QColor(picture.toImage().pixel(10, 10)), QColor(Qt::blue));
}

QTEST_MAIN(GrabberMultiMonitorTest)

#include "grabbermultimonitortest.moc"
