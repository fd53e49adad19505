// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Runs with QT_SCALE_FACTOR=2: the overlay is laid out in half as many
// coordinates as the screen has pixels.

#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "testwindow.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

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
}

class GrabberHiDpiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void overlayShowsTheDesktopSharp();
    void rectangleHoldsExactlyThePhysicalPixels();
    void windowCaptureHoldsTheWindowsPixels();

private:
    std::unique_ptr<CheckerWindow> checker;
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

void GrabberHiDpiTest::rectangleHoldsExactlyThePhysicalPixels()
{
    const QRect seen(QPoint(170, 130), QPoint(269, 179));
    input.drag(seen.topLeft(), seen.bottomRight());
    QPoint topLeft;
    const QPixmap picture = confirm(grabber.get(), &topLeft);
    QCOMPARE(topLeft, seen.topLeft());
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    const QRect device(seen.topLeft() * 2, seen.size() * 2);
    QCOMPARE(picture.size(), device.size());
    QCOMPARE(differingPixels(picture.toImage(), desktop.copy(device)), 0);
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

QTEST_MAIN(GrabberHiDpiTest)

#include "grabberhidpitest.moc"
