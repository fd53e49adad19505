// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Runs with QT_SCALE_FACTOR=2: the overlay is laid out in half as many
// coordinates as the screen has pixels.

#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "lightmask.h"
#include "plainxconnection.h"
#include "realinput.h"
#include "testwindow.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <limits>

using namespace GrabberTestUtil;

namespace
{
// A window in a checkerboard of single device pixels: any blur or half-pixel
// offset shows.
class CheckerWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        QImage image(size() * ratio, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                line[x] = (x + y) % 2 ? qRgb(250, 40, 40) : qRgb(20, 20, 200);
            }
        }
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, image);
    }
};

// One line of the size box's text in device pixels, light on black.
LightMask sizeBoxLine(const QString &line, const QFont &overlayFont)
{
    return LightMask::ofText(line, QFont(overlayFont.family(), 8, QFont::Bold, false), 2.0);
}

// Whether the size box that the overlay shows next to the device pixel
// anchor (the cross, or the chosen window's corner) reads size, rather than a
// size one or two pixels larger.
bool sizeBoxReads(const QFont &overlayFont, const QPoint &anchor, const QSize &size, QString *seen)
{
    const auto text = [](const QSize &s) {
        return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    };
    const LightMask expected = sizeBoxLine(text(size), overlayFont);
    const std::array<LightMask, 3> others = {sizeBoxLine(text(size + QSize(1, 0)), overlayFont),
                                             sizeBoxLine(text(size + QSize(2, 0)), overlayFont),
                                             sizeBoxLine(text(size + QSize(2, 2)), overlayFont)};
    // The box starts 15 overlay pixels right of and below the anchor, the
    // text after the window's icon.
    const QRect area(anchor + QPoint(20, 20), QSize(360, 90));
    bool reads = false;
    // Until the overlay has been painted.
    (void)QTest::qWaitFor([&] {
        const LightMask screen(desktopNow().copy(area));
        const int match = screen.bestMatch(expected);
        int closestOther = std::numeric_limits<int>::max();
        for (const LightMask &other : others) {
            closestOther = std::min(closestOther, screen.bestMatch(other));
        }
        *seen = QStringLiteral("\"%1\" differs in %2 pixels, a larger size in %3").arg(text(size)).arg(match).arg(closestOther);
        reads = match < closestOther && match * 8 < expected.size.width() * expected.size.height();
        return reads;
    });
    return reads;
}
}

class GrabberHiDpiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void overlayShowsTheDesktopSharp();
    void rectangleHoldsTheDevicePixelsFromPressToRelease_data();
    void rectangleHoldsTheDevicePixelsFromPressToRelease();
    void windowCaptureHoldsTheWindowsPixels();
    void pickedWindowHoldsExactlyItsDevicePixels_data();
    void pickedWindowHoldsExactlyItsDevicePixels();

private:
    // Return through the X server, after the input sent before it.
    QPixmap confirmByKey(QPoint *topLeft);

    std::unique_ptr<CheckerWindow> checker;
    PlainXConnection x;
    // Plain X clients whose areas start at device pixels of both parities.
    std::array<xcb_window_t, 2> plainWindows = {};
    std::unique_ptr<Grabber> grabber;
    InputDriver input;
    QImage desktop;
};

void GrabberHiDpiTest::initTestCase()
{
    if (qApp->devicePixelRatio() != 2.0) {
        QSKIP("needs a device pixel ratio of 2: run it with QT_SCALE_FACTOR=2");
    }
    checker = std::make_unique<CheckerWindow>(Qt::black, QRect(150, 100, 301, 201), QStringLiteral("checker"));
    QVERIFY(checker->showManaged());
    QVERIFY(x.isValid());
    // Whatever the window manager's frame adds, one of the two starts at an
    // odd column and an even row, the other at an even column and an odd row.
    plainWindows = {x.createWindow(QRect(1000, 100, 301, 201), 0x2080c0, "plain odd"), x.createWindow(QRect(1401, 501, 300, 200), 0xc08020, "plain even")};
    QVERIFY(plainWindows[0] && plainWindows[1]);
    const QRect first = x.clientArea(plainWindows[0]);
    const QRect second = x.clientArea(plainWindows[1]);
    QVERIFY(first.left() % 2 != second.left() % 2 && first.top() % 2 != second.top() % 2);
}

void GrabberHiDpiTest::cleanupTestCase()
{
    for (xcb_window_t window : plainWindows) {
        if (window) {
            x.destroyWindow(window);
        }
    }
}

void GrabberHiDpiTest::init()
{
    QVERIFY(checker->raiseOnTop());
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);
    input = InputDriver::forWidget(grabber.get());
    QCOMPARE(grabber->size() * 2, desktop.size());
}

void GrabberHiDpiTest::cleanup()
{
    grabber.reset();
}

QPixmap GrabberHiDpiTest::confirmByKey(QPoint *topLeft)
{
    QSignalSpy spy(grabber.get(), &Grabber::regionGrabbed);
    RealInput::xdotool(QStringLiteral("key Return"));
    if (spy.isEmpty() && !spy.wait(5000)) {
        return QPixmap();
    }
    *topLeft = spy.first().at(1).toPoint();
    return spy.first().at(0).value<QPixmap>();
}

void GrabberHiDpiTest::overlayShowsTheDesktopSharp()
{
    const QRect client = checker->clientRect();
    const QPoint inside = client.topLeft() / 2 + QPoint(40, 40);
    input.move(inside);
    const QImage overlay = grabber->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(overlay.size(), desktop.size());
    // Inside the pointed window every device pixel is the desktop's own.
    const QRect sample(client.topLeft() + QPoint(10, 10), QSize(60, 40));
    QCOMPARE(differingPixels(overlay.copy(sample), desktop.copy(sample)), 0);
}

void GrabberHiDpiTest::rectangleHoldsTheDevicePixelsFromPressToRelease_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    // Over the checkerboard of single device pixels.
    QTest::newRow("even to odd") << QPoint(400, 300) << QPoint(799, 559);
    QTest::newRow("odd to even") << QPoint(401, 301) << QPoint(800, 560);
    QTest::newRow("odd to odd") << QPoint(401, 301) << QPoint(799, 559);
    QTest::newRow("even to even") << QPoint(400, 300) << QPoint(800, 560);
    QTest::newRow("up and to the left") << QPoint(799, 559) << QPoint(400, 300);
}

void GrabberHiDpiTest::rectangleHoldsTheDevicePixelsFromPressToRelease()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    // The overlay takes pointer and keyboard right after it is mapped.
    QTest::qWait(200);
    // The pointer in device pixels, as the X server moves it.
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                           .arg(RealInput::at(press), RealInput::at((press + release) / 2), RealInput::at(release)));
    // Released on a corner of the new rectangle.
    QTRY_COMPARE(grabber->cursor().shape(), Qt::OpenHandCursor);
    const QRect chosen = QRect(press, release).normalized();
    QString seen;
    QVERIFY2(sizeBoxReads(grabber->font(), release, chosen.size(), &seen), qPrintable(seen));
    QPoint topLeft;
    const QPixmap picture = confirmByKey(&topLeft);
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    QCOMPARE(picture.size(), chosen.size());
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(chosen)), 0);
    QCOMPARE(topLeft, QPoint(chosen.left() / 2, chosen.top() / 2));
}

void GrabberHiDpiTest::windowCaptureHoldsTheWindowsPixels()
{
    const QRect client = checker->clientRect();
    const QPoint inside = client.topLeft() / 2 + QPoint(30, 30);
    input.move(inside);
    input.click(inside);
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, client.topLeft() / 2);
    QCOMPARE(picture.size(), client.size());
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(client)), 0);
}

void GrabberHiDpiTest::pickedWindowHoldsExactlyItsDevicePixels_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("frame");
    // offset: the clicked device pixel from the client area's top-left one.
    QTest::newRow("first window, odd offset into the client") << 0 << QPoint(31, 31) << false;
    QTest::newRow("second window, even offset into the client") << 1 << QPoint(30, 30) << false;
    QTest::newRow("first window, its first client pixel") << 0 << QPoint(0, 0) << false;
    QTest::newRow("second window, its first client pixel") << 1 << QPoint(0, 0) << false;
    QTest::newRow("first window, title bar") << 0 << QPoint(20, -5) << true;
    QTest::newRow("second window, title bar") << 1 << QPoint(21, -4) << true;
}

void GrabberHiDpiTest::pickedWindowHoldsExactlyItsDevicePixels()
{
    QFETCH(int, window);
    QFETCH(QPoint, offset);
    QFETCH(bool, frame);
    const QRect client = x.clientArea(plainWindows[window]);
    const QRect expected = frame ? x.frameArea(plainWindows[window]) : client;
    const QPoint pixel = client.topLeft() + offset;
    QVERIFY(expected.contains(pixel));
    QTest::qWait(200);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousemove %2 click 1").arg(RealInput::at(pixel + QPoint(1, 1)), RealInput::at(pixel)));
    QString seen;
    // Next to the window's corner once it is chosen.
    QVERIFY2(sizeBoxReads(grabber->font(), expected.topLeft(), expected.size(), &seen), qPrintable(seen));
    QPoint topLeft;
    const QPixmap picture = confirmByKey(&topLeft);
    QCOMPARE(picture.size(), expected.size());
    // Captured live, once the window is on top: what the screen shows now.
    QCOMPARE(differingPixels(picture.toImage(), x.read(expected)), 0);
    QCOMPARE(topLeft, QPoint(expected.left() / 2, expected.top() / 2));
}

QTEST_MAIN(GrabberHiDpiTest)

#include "grabberhidpitest.moc"
