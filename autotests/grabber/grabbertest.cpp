// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabber.h"
#include "grabbertestutil.h"
#include "testwindow.h"

#include <QSignalSpy>
#include <QTest>

using namespace GrabberTestUtil;

class GrabberTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void enterWithNothingChosenDoesNothing();
    void escapeLeavesInEveryState_data();
    void escapeLeavesInEveryState();
    void dragCapturesBothEndPixels_data();
    void dragCapturesBothEndPixels();
    void dragPastTheEdgeStopsAtIt();
    void clickOnWindowThenEnterCapturesItLive();
    void closedChosenWindowIsCutFromTheFrozenPicture();
    void onePixelMoveAfterChoosingAWindowDrawsTwoByOne();
    void clickOutsideTheChosenWindowDropsIt();
    void clickInsideTheChosenWindowKeepsIt();
    void rightClickReturnsToPointing();
    void pressOutsideDropsTheRectangle();
    void arrowKeysMoveByOnePixel_data();
    void arrowKeysMoveByOnePixel();
    void cornerHandleDraggedAcrossTheOppositeEdgeFlips();
    void movingTheRectangleKeepsItsSizeAndStopsAtTheEdge();
    void cursorShapes();

private:
    QPixmap confirm(QPoint *topLeft);
    QPoint insideRed() const;

    std::unique_ptr<TestWindow> red;
    std::unique_ptr<TestWindow> blue;
    std::unique_ptr<Grabber> grabber;
    QImage desktop;
};

void GrabberTest::initTestCase()
{
    red = std::make_unique<TestWindow>(Qt::red, QRect(100, 100, 400, 300), QStringLiteral("red"));
    blue = std::make_unique<TestWindow>(Qt::blue, QRect(420, 300, 300, 250), QStringLiteral("blue"));
    QVERIFY(red->showManaged());
    QVERIFY(blue->showManaged());
    // blue covers red's bottom-right corner.
    QVERIFY(red->frameRect().intersects(blue->frameRect()));
}

void GrabberTest::init()
{
    QVERIFY(blue->raiseOnTop());
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);
    QCOMPARE(grabber->geometry(), QRect(QPoint(0, 0), desktop.size()));
}

void GrabberTest::cleanup()
{
    grabber.reset();
    QTest::qWait(50);
}

QPixmap GrabberTest::confirm(QPoint *topLeft)
{
    QSignalSpy spy(grabber.get(), &Grabber::regionGrabbed);
    QTest::keyClick(grabber.get(), Qt::Key_Return);
    if (spy.isEmpty() && !spy.wait(2000)) {
        return QPixmap();
    }
    *topLeft = spy.first().at(1).toPoint();
    return spy.first().at(0).value<QPixmap>();
}

QPoint GrabberTest::insideRed() const
{
    return red->clientRect().topLeft() + QPoint(30, 30);
}

void GrabberTest::enterWithNothingChosenDoesNothing()
{
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    QSignalSpy quit(grabber.get(), &Grabber::quitRequested);
    QTest::keyClick(grabber.get(), Qt::Key_Return);
    QTest::keyClick(grabber.get(), Qt::Key_Enter);
    QTest::qWait(150);
    QCOMPARE(grabbed.count(), 0);
    QCOMPARE(quit.count(), 0);
    QVERIFY(grabber->isVisible());
}

void GrabberTest::escapeLeavesInEveryState_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("pointing") << 0;
    QTest::newRow("window chosen") << 1;
    QTest::newRow("drawing") << 2;
    QTest::newRow("rectangle") << 3;
    QTest::newRow("moving") << 4;
}

void GrabberTest::escapeLeavesInEveryState()
{
    QFETCH(int, state);
    Grabber *g = grabber.get();
    switch (state) {
    case 0:
        Input::move(g, insideRed());
        break;
    case 1:
        Input::move(g, insideRed());
        Input::click(g, insideRed());
        break;
    case 2:
        Input::press(g, QPoint(700, 700));
        Input::move(g, QPoint(800, 800), Qt::LeftButton);
        break;
    case 3:
        Input::drag(g, QPoint(700, 700), QPoint(800, 800));
        break;
    case 4:
        Input::drag(g, QPoint(700, 700), QPoint(800, 800));
        Input::press(g, QPoint(750, 750));
        Input::move(g, QPoint(760, 760), Qt::LeftButton);
        break;
    }
    QSignalSpy quit(g, &Grabber::quitRequested);
    QSignalSpy grabbed(g, &Grabber::regionGrabbed);
    QTest::keyClick(g, Qt::Key_Escape);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(grabbed.count(), 0);
}

void GrabberTest::dragCapturesBothEndPixels_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    const QPoint a(600, 620);
    const QPoint b(1000, 900);
    QTest::newRow("down and right") << a << b;
    QTest::newRow("up and left") << b << a;
    QTest::newRow("down and left") << QPoint(b.x(), a.y()) << QPoint(a.x(), b.y());
    QTest::newRow("up and right") << QPoint(a.x(), b.y()) << QPoint(b.x(), a.y());
}

void GrabberTest::dragCapturesBothEndPixels()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    Input::drag(grabber.get(), from, to);
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    const QRect expected(QPoint(600, 620), QPoint(1000, 900));
    QCOMPARE(topLeft, expected.topLeft());
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(expected)), 0);
}

void GrabberTest::dragPastTheEdgeStopsAtIt()
{
    Input::drag(grabber.get(), QPoint(1700, 900), QPoint(2600, 1500));
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, QPoint(1700, 900));
    QCOMPARE(picture.size(), QSize(desktop.width() - 1700, desktop.height() - 900));
}

void GrabberTest::clickOnWindowThenEnterCapturesItLive()
{
    // In the frozen picture blue covers part of red; the live capture raises red first.
    const QRect client = red->clientRect();
    QVERIFY(desktop.copy(client).pixel(client.width() - 5, client.height() - 5) != QColor(Qt::red).rgb());
    Input::move(grabber.get(), insideRed());
    Input::click(grabber.get(), insideRed());

    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, client.topLeft());
    QCOMPARE(picture.size(), client.size());
    QImage allRed(client.size(), QImage::Format_RGB32);
    allRed.fill(Qt::red);
    QCOMPARE(differingPixels(picture.toImage(), allRed), 0);
}

void GrabberTest::closedChosenWindowIsCutFromTheFrozenPicture()
{
    grabber.reset();
    auto green = std::make_unique<TestWindow>(Qt::green, QRect(300, 500, 300, 200), QStringLiteral("green"));
    QVERIFY(green->showManaged());
    QVERIFY(blue->raiseOnTop());
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);

    const QRect client = green->clientRect();
    const QPoint inside = client.topLeft() + QPoint(10, 10);
    Input::move(grabber.get(), inside);
    Input::click(grabber.get(), inside);
    const WId id = green->winId();
    green.reset();
    QTRY_VERIFY(!KX11Extras::hasWId(id));

    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    QTest::keyClick(grabber.get(), Qt::Key_Return);
    QCOMPARE(grabbed.count(), 1);
    QCOMPARE(grabbed.first().at(1).toPoint(), client.topLeft());
    const QPixmap picture = grabbed.first().at(0).value<QPixmap>();
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(client)), 0);
}

void GrabberTest::onePixelMoveAfterChoosingAWindowDrawsTwoByOne()
{
    const QPoint p = insideRed();
    Input::move(grabber.get(), p);
    Input::click(grabber.get(), p);
    Input::press(grabber.get(), p);
    Input::move(grabber.get(), p + QPoint(1, 0), Qt::LeftButton);
    Input::release(grabber.get(), p + QPoint(1, 0));
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, p);
    QCOMPARE(picture.size(), QSize(2, 1));
}

void GrabberTest::clickOutsideTheChosenWindowDropsIt()
{
    Input::move(grabber.get(), insideRed());
    Input::click(grabber.get(), insideRed());
    Input::click(grabber.get(), QPoint(1500, 900));
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    // The choice is gone and a click without movement draws no rectangle.
    QTest::keyClick(grabber.get(), Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(grabbed.isEmpty());
}

void GrabberTest::clickInsideTheChosenWindowKeepsIt()
{
    Input::move(grabber.get(), insideRed());
    Input::click(grabber.get(), insideRed());
    // Hovering changes nothing once a window is chosen; a click on its frame keeps it.
    Input::move(grabber.get(), QPoint(1500, 900));
    const QPoint titleBar(red->clientRect().left() + 50, (red->frameRect().top() + red->clientRect().top()) / 2);
    Input::click(grabber.get(), titleBar);
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, red->clientRect().topLeft());
    QCOMPARE(picture.size(), red->clientRect().size());
}

void GrabberTest::rightClickReturnsToPointing()
{
    // A rectangle over the blue window, then a right click on the red one.
    const QPoint inBlue = blue->clientRect().topLeft() + QPoint(60, 80);
    Input::drag(grabber.get(), inBlue, inBlue + QPoint(100, 60));
    Input::click(grabber.get(), insideRed(), Qt::RightButton);
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    QTest::keyClick(grabber.get(), Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(grabbed.isEmpty());

    // Pointing again: the window under the pointer is in colour, the old rectangle is grey.
    const QImage overlay = grabber->grab().toImage();
    QCOMPARE(QColor(overlay.pixel(insideRed() + QPoint(-15, 40))), QColor(Qt::red));
    const QColor old = overlay.pixel(inBlue + QPoint(50, 20));
    QVERIFY(old != QColor(Qt::blue));
    QCOMPARE(old.red(), old.blue());

    // and a left click picks it.
    Input::click(grabber.get(), insideRed());
    QPoint topLeft;
    QCOMPARE(confirm(&topLeft).size(), red->clientRect().size());
}

void GrabberTest::pressOutsideDropsTheRectangle()
{
    Input::drag(grabber.get(), QPoint(1200, 700), QPoint(1400, 800));
    Input::press(grabber.get(), QPoint(100, 1000));
    Input::release(grabber.get(), QPoint(100, 1000));
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    QTest::keyClick(grabber.get(), Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(grabbed.isEmpty());
}

void GrabberTest::arrowKeysMoveByOnePixel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("expectedTopLeft");

    const QRect s(QPoint(600, 600), QPoint(700, 650));
    QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << s << QPoint(599, 600);
    QTest::newRow("right with shift") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << s << QPoint(601, 600);
    QTest::newRow("up with ctrl") << int(Qt::Key_Up) << int(Qt::ControlModifier) << s << QPoint(600, 599);
    QTest::newRow("down with shift and ctrl") << int(Qt::Key_Down) << int(Qt::ShiftModifier | Qt::ControlModifier) << s << QPoint(600, 601);
    QTest::newRow("left at the left edge stays") << int(Qt::Key_Left) << int(Qt::NoModifier) << QRect(QPoint(0, 600), QPoint(100, 650)) << QPoint(0, 600);
    QTest::newRow("down at the bottom edge stays") << int(Qt::Key_Down) << int(Qt::NoModifier) << QRect(QPoint(600, 1000), QPoint(700, 1079))
                                                   << QPoint(600, 1000);
}

void GrabberTest::arrowKeysMoveByOnePixel()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRect, selection);
    QFETCH(QPoint, expectedTopLeft);
    Input::drag(grabber.get(), selection.topLeft(), selection.bottomRight());
    QTest::keyClick(grabber.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, expectedTopLeft);
    QCOMPARE(picture.size(), selection.size());
}

void GrabberTest::cornerHandleDraggedAcrossTheOppositeEdgeFlips()
{
    Grabber *g = grabber.get();
    Input::drag(g, QPoint(600, 600), QPoint(799, 699));
    // Over the bottom-right handle, then across the top-left corner.
    const QPoint handle(795, 695);
    Input::move(g, handle);
    QCOMPARE(g->cursor().shape(), Qt::SizeFDiagCursor);
    Input::press(g, handle);
    Input::move(g, handle + QPoint(-300, -200), Qt::LeftButton);
    Input::release(g, handle + QPoint(-300, -200));
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, QPoint(499, 499));
    QCOMPARE(picture.size(), QSize(102, 102));
}

void GrabberTest::movingTheRectangleKeepsItsSizeAndStopsAtTheEdge()
{
    Grabber *g = grabber.get();
    Input::drag(g, QPoint(600, 600), QPoint(799, 699));
    Input::move(g, QPoint(700, 650));
    QCOMPARE(g->cursor().shape(), Qt::OpenHandCursor);
    Input::press(g, QPoint(700, 650));
    QCOMPARE(g->cursor().shape(), Qt::ClosedHandCursor);
    Input::move(g, QPoint(100, 650), Qt::LeftButton);
    Input::move(g, QPoint(-900, 640), Qt::LeftButton);
    Input::release(g, QPoint(-900, 640));
    QPoint topLeft;
    const QPixmap picture = confirm(&topLeft);
    QCOMPARE(topLeft, QPoint(0, 590));
    QCOMPARE(picture.size(), QSize(200, 100));
}

void GrabberTest::cursorShapes()
{
    Grabber *g = grabber.get();
    QCOMPARE(g->cursor().shape(), Qt::CrossCursor);
    Input::drag(g, QPoint(600, 600), QPoint(799, 699));
    const std::pair<QPoint, Qt::CursorShape> expectations[] = {
        {QPoint(601, 601), Qt::SizeFDiagCursor},
        {QPoint(797, 601), Qt::SizeBDiagCursor},
        {QPoint(601, 697), Qt::SizeBDiagCursor},
        {QPoint(797, 697), Qt::SizeFDiagCursor},
        {QPoint(700, 650), Qt::OpenHandCursor},
        {QPoint(900, 650), Qt::CrossCursor},
    };
    for (const auto &[point, shape] : expectations) {
        Input::move(g, point);
        QCOMPARE(g->cursor().shape(), shape);
    }
}

QTEST_MAIN(GrabberTest)

#include "grabbertest.moc"
