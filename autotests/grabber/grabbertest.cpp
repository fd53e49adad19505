// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "testwindow.h"

#include <KX11Extras>

#include <QSignalSpy>
#include <QTest>

using namespace GrabberTestUtil;

// Drives a Grabber overlay with pointer and key input and checks what it reports through its
// signals, and which cursor it shows. Two overlapping windows, red and blue, live for the whole
// run, while init() takes a reference picture of the desktop and then opens a new Grabber before
// each test row. A test clicks or drags the overlay into a state, then either calls confirm() for
// the picture and its top-left corner or spies on regionGrabbed to see that nothing came. Expected
// pixels come from the reference picture or, for the live capture, from a plain red image.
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
    QPoint insideRed() const;

    std::unique_ptr<TestWindow> red;
    std::unique_ptr<TestWindow> blue;
    std::unique_ptr<Grabber> grabber;
    // Tied to one grabber, so it has to be made again whenever grabber is replaced.
    InputDriver input;
    QImage desktop;
};

void GrabberTest::initTestCase()
{
    // The requested rectangles span x 100 to 499 and y 100 to 399 for red, x 420 to 719 and y 300
    // to 549 for blue, which gives an overlap of 80 by 100 pixels.
    red = std::make_unique<TestWindow>(Qt::red, QRect(100, 100, 400, 300), QStringLiteral("red"));
    blue = std::make_unique<TestWindow>(Qt::blue, QRect(420, 300, 300, 250), QStringLiteral("blue"));
    QVERIFY(red->showManaged());
    QVERIFY(blue->showManaged());
    // blue covers red's bottom-right corner.
    QVERIFY(red->frameRect().intersects(blue->frameRect()));
}

void GrabberTest::init()
{
    // A live capture in an earlier test may have left red above blue, and the tests count on blue
    // covering red's corner.
    QVERIFY(blue->raiseOnTop());
    // Has to come before startGrabber(), or the overlay itself would be in the reference picture.
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);
    input = InputDriver::forWidget(grabber.get());
    // The tests use the same numbers for pointer positions in the overlay and for pixels in
    // desktop, which works only if the overlay starts at (0, 0) and has the picture's size.
    QCOMPARE(grabber->geometry(), QRect(QPoint(0, 0), desktop.size()));
}

void GrabberTest::cleanup()
{
    grabber.reset();
    // Runs the event loop between dropping this overlay and the next init(), whose desktop picture
    // must not show it.
    QTest::qWait(50);
}

// A point near the client area's top-left corner, well away from the part that blue covers at the
// bottom right.
QPoint GrabberTest::insideRed() const
{
    return red->clientRect().topLeft() + QPoint(30, 30);
}

void GrabberTest::enterWithNothingChosenDoesNothing()
{
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    QSignalSpy quit(grabber.get(), &Grabber::quitRequested);
    input.key(Qt::Key_Return);
    input.key(Qt::Key_Enter);
    // A count of zero right after the key would also pass if a capture were merely late, so give
    // it time to arrive.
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

// States 2 and 4 leave the button down, so Escape arrives in the middle of a drag there.
void GrabberTest::escapeLeavesInEveryState()
{
    QFETCH(int, state);
    switch (state) {
    case 0:
        input.move(insideRed());
        break;
    case 1:
        input.move(insideRed());
        input.click(insideRed());
        break;
    case 2:
        input.press(QPoint(700, 700));
        input.move(QPoint(800, 800));
        break;
    case 3:
        input.drag(QPoint(700, 700), QPoint(800, 800));
        break;
    case 4:
        input.drag(QPoint(700, 700), QPoint(800, 800));
        // (750, 750) is inside the rectangle just drawn, so this press takes hold of it instead of
        // starting a new one.
        input.press(QPoint(750, 750));
        input.move(QPoint(760, 760));
        break;
    }
    // The spies start after the state is set up, so only what Escape causes is counted.
    QSignalSpy quit(grabber.get(), &Grabber::quitRequested);
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    input.key(Qt::Key_Escape);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(grabbed.count(), 0);
}

void GrabberTest::dragCapturesBothEndPixels_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // All four rows span the same two corners and differ only in where the drag starts, so one
    // expected rectangle serves them all.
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
    input.drag(from, to);
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    // A QRect made from two points includes both, so this is 1000 - 600 + 1 = 401 wide and 900 -
    // 620 + 1 = 281 high.
    const QRect expected(QPoint(600, 620), QPoint(1000, 900));
    QCOMPARE(topLeft, expected.topLeft());
    QCOMPARE(picture.size(), expected.size());
    // differingPixels() gives -1 for pictures of different size, so comparing with 0 covers the
    // size too.
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(expected)), 0);
}

void GrabberTest::dragPastTheEdgeStopsAtIt()
{
    // The end point must lie beyond the screen for the expected size to hold: a 1920 by 1080
    // desktop leaves 220 by 180 pixels.
    input.drag(QPoint(1700, 900), QPoint(2600, 1500));
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, QPoint(1700, 900));
    QCOMPARE(picture.size(), QSize(desktop.width() - 1700, desktop.height() - 900));
}

void GrabberTest::clickOnWindowThenEnterCapturesItLive()
{
    // In the frozen picture blue covers part of red; the live capture raises red first.
    const QRect client = red->clientRect();
    // Makes sure the frozen picture really lacks red in that corner; otherwise an all-red result
    // could not tell a live capture from a frozen one.
    QVERIFY(desktop.copy(client).pixel(client.width() - 5, client.height() - 5) != QColor(Qt::red).rgb());
    input.move(insideRed());
    input.click(insideRed());

    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, client.topLeft());
    QCOMPARE(picture.size(), client.size());
    QImage allRed(client.size(), QImage::Format_RGB32);
    allRed.fill(Qt::red);
    QCOMPARE(differingPixels(picture.toImage(), allRed), 0);
}

void GrabberTest::closedChosenWindowIsCutFromTheFrozenPicture()
{
    // The grabber from init() has a picture without the green window, so drop it and start another
    // once green is on screen.
    grabber.reset();
    auto green = std::make_unique<TestWindow>(Qt::green, QRect(300, 500, 300, 200), QStringLiteral("green"));
    QVERIFY(green->showManaged());
    // With blue on top, part of green's client area is blue in the frozen picture, and the
    // expected cut includes that part.
    QVERIFY(blue->raiseOnTop());
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);
    input = InputDriver::forWidget(grabber.get());

    const QRect client = green->clientRect();
    const QPoint inside = client.topLeft() + QPoint(10, 10);
    input.move(inside);
    input.click(inside);
    const WId id = green->winId();
    green.reset();
    // Destroying the window takes effect on the X server only later, so wait until its id is gone
    // before confirming.
    QTRY_VERIFY(!KX11Extras::hasWId(id));

    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    input.key(Qt::Key_Return);
    // No waiting here: with the window gone, the signal has to be out by the time the key call
    // returns.
    QCOMPARE(grabbed.count(), 1);
    QCOMPARE(grabbed.first().at(1).toPoint(), client.topLeft());
    const QPixmap picture = grabbed.first().at(0).value<QPixmap>();
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(client)), 0);
}

void GrabberTest::onePixelMoveAfterChoosingAWindowDrawsTwoByOne()
{
    const QPoint p = insideRed();
    input.move(p);
    input.click(p);
    // This second press starts on the chosen window; a single pixel of movement is enough to turn
    // it from a click into a drawn rectangle. Both end pixels count, hence 2 by 1.
    input.press(p);
    input.move(p + QPoint(1, 0));
    input.release(p + QPoint(1, 0));
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, p);
    QCOMPARE(picture.size(), QSize(2, 1));
}

void GrabberTest::clickOutsideTheChosenWindowDropsIt()
{
    input.move(insideRed());
    input.click(insideRed());
    // Far from both test windows, whose requested rectangles end at x 719 and y 549.
    input.click(QPoint(1500, 900));
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    // The choice is gone and a click without movement draws no rectangle.
    input.key(Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(grabbed.isEmpty());
}

void GrabberTest::clickInsideTheChosenWindowKeepsIt()
{
    input.move(insideRed());
    input.click(insideRed());
    // Hovering changes nothing once a window is chosen; a click on its frame keeps it.
    input.move(QPoint(1500, 900));
    // Halfway between the frame's top and the client area's top: with tops at 80 and 100 this
    // gives y 90. The point belongs to the frame, yet the capture below still has the client
    // area's size.
    const QPoint titleBar(red->clientRect().left() + 50, (red->frameRect().top() + red->clientRect().top()) / 2);
    input.click(titleBar);
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, red->clientRect().topLeft());
    QCOMPARE(picture.size(), red->clientRect().size());
}

void GrabberTest::rightClickReturnsToPointing()
{
    // A rectangle over the blue window, then a right click on the red one.
    const QPoint inBlue = blue->clientRect().topLeft() + QPoint(60, 80);
    input.drag(inBlue, inBlue + QPoint(100, 60));
    // Besides dropping the rectangle, this leaves the pointer over red, which the colour check
    // below relies on.
    input.click(insideRed(), Qt::RightButton);
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    input.key(Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(grabbed.isEmpty());

    // Pointing again: the window under the pointer is in colour, the old rectangle is grey.
    const QImage overlay = grabber->grab().toImage();
    QCOMPARE(QColor(overlay.pixel(insideRed() + QPoint(-15, 40))), QColor(Qt::red));
    // A point inside the old rectangle, which spans 100 by 60 pixels from inBlue. Pure blue has
    // red 0 and blue 255, so equal channels show that the colour is gone.
    const QColor old = overlay.pixel(inBlue + QPoint(50, 20));
    QVERIFY(old != QColor(Qt::blue));
    QCOMPARE(old.red(), old.blue());

    // and a left click picks it.
    input.click(insideRed());
    QPoint topLeft;
    QCOMPARE(confirm(grabber.get(), &topLeft).size(), red->clientRect().size());
}

void GrabberTest::pressOutsideDropsTheRectangle()
{
    input.drag(QPoint(1200, 700), QPoint(1400, 800));
    // Well outside the rectangle; with no movement before the release, no new one takes its place.
    input.press(QPoint(100, 1000));
    input.release(QPoint(100, 1000));
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    input.key(Qt::Key_Return);
    QTest::qWait(150);
    QVERIFY(grabbed.isEmpty());
}

void GrabberTest::arrowKeysMoveByOnePixel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("expectedTopLeft");

    // 101 by 51 pixels, both corners included. The rows with modifiers expect the same one-pixel
    // step and unchanged size as those without.
    const QRect s(QPoint(600, 600), QPoint(700, 650));
    QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << s << QPoint(599, 600);
    QTest::newRow("right with shift") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << s << QPoint(601, 600);
    QTest::newRow("up with ctrl") << int(Qt::Key_Up) << int(Qt::ControlModifier) << s << QPoint(600, 599);
    QTest::newRow("down with shift and ctrl") << int(Qt::Key_Down) << int(Qt::ShiftModifier | Qt::ControlModifier) << s << QPoint(600, 601);
    QTest::newRow("left at the left edge stays") << int(Qt::Key_Left) << int(Qt::NoModifier) << QRect(QPoint(0, 600), QPoint(100, 650)) << QPoint(0, 600);
    // Row 1079 is the last one only on a screen 1080 pixels high; on a taller one the rectangle
    // would move to y 1001 and the row would fail.
    QTest::newRow("down at the bottom edge stays") << int(Qt::Key_Down) << int(Qt::NoModifier) << QRect(QPoint(600, 1000), QPoint(700, 1079))
                                                   << QPoint(600, 1000);
}

void GrabberTest::arrowKeysMoveByOnePixel()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRect, selection);
    QFETCH(QPoint, expectedTopLeft);
    input.drag(selection.topLeft(), selection.bottomRight());
    input.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, expectedTopLeft);
    QCOMPARE(picture.size(), selection.size());
}

void GrabberTest::cornerHandleDraggedAcrossTheOppositeEdgeFlips()
{
    input.drag(QPoint(600, 600), QPoint(799, 699));
    // Over the bottom-right handle, then across the top-left corner.
    const QPoint handle(795, 695);
    input.move(handle);
    QCOMPARE(grabber->cursor().shape(), Qt::SizeFDiagCursor);
    input.press(handle);
    // The handle is held 4 pixels inside the corner and that offset is kept: the corner goes from
    // (799, 699) to (499, 499). The opposite corner stays at (600, 600), so the result runs from
    // 499 to 600 both ways, 102 pixels.
    input.move(handle + QPoint(-300, -200));
    input.release(handle + QPoint(-300, -200));
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, QPoint(499, 499));
    QCOMPARE(picture.size(), QSize(102, 102));
}

void GrabberTest::movingTheRectangleKeepsItsSizeAndStopsAtTheEdge()
{
    input.drag(QPoint(600, 600), QPoint(799, 699));
    input.move(QPoint(700, 650));
    QCOMPARE(grabber->cursor().shape(), Qt::OpenHandCursor);
    input.press(QPoint(700, 650));
    QCOMPARE(grabber->cursor().shape(), Qt::ClosedHandCursor);
    input.move(QPoint(100, 650));
    // In all the pointer goes 1600 left and 10 up. The left edge would be at -1000 and stops at 0,
    // while the top still follows from 600 to 590.
    input.move(QPoint(-900, 640));
    input.release(QPoint(-900, 640));
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, QPoint(0, 590));
    QCOMPARE(picture.size(), QSize(200, 100));
}

void GrabberTest::cursorShapes()
{
    QCOMPARE(grabber->cursor().shape(), Qt::CrossCursor);
    input.drag(QPoint(600, 600), QPoint(799, 699));
    // The rectangle covers x 600 to 799 and y 600 to 699. The first four points are one or two
    // pixels inside its corners, where opposite corners share a diagonal; then come its middle and
    // a point outside it.
    const std::pair<QPoint, Qt::CursorShape> expectations[] = {
        {QPoint(601, 601), Qt::SizeFDiagCursor},
        {QPoint(797, 601), Qt::SizeBDiagCursor},
        {QPoint(601, 697), Qt::SizeBDiagCursor},
        {QPoint(797, 697), Qt::SizeFDiagCursor},
        {QPoint(700, 650), Qt::OpenHandCursor},
        {QPoint(900, 650), Qt::CrossCursor},
    };
    for (const auto &[point, shape] : expectations) {
        input.move(point);
        QCOMPARE(grabber->cursor().shape(), shape);
    }
}

QTEST_MAIN(GrabberTest)

#include "grabbertest.moc"
