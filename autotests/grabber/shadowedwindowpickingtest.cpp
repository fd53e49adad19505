// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Picking a window that draws its own decorations and shadow, as GTK
// programs do: the capture takes what the user sees of it, never the shadow,
// whatever the device pixel ratio (the test runs at 1 and at 2).

#include "grabbertestutil.h"
#include "plainxconnection.h"
#include "realinput.h"

#include <QSignalSpy>
#include <QTest>
#include <QtMath>

using namespace GrabberTestUtil;

namespace
{
constexpr quint32 shadowColor = 0x202020;
constexpr quint32 windowColor = 0x30a060;
constexpr quint32 lowerColor = 0xc04040;
// Odd widths, as GTK's, so that at a ratio of 2 the window starts inside an overlay pixel.
const QMargins shadow(23, 17, 29, 31);
}

class ShadowedWindowPickingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void pickedWindowLeavesItsShadowOut_data();
    void pickedWindowLeavesItsShadowOut();

private:
    PlainXConnection x;
    xcb_window_t lower = 0;
    xcb_window_t shadowed = 0;
};

void ShadowedWindowPickingTest::initTestCase()
{
    QVERIFY(x.isValid());
    // The lower window lies under the upper one's left shadow only.
    lower = x.createWindow(QRect(300, 300, 230, 400), lowerColor, "lower");
    QVERIFY(lower);
    shadowed = x.createShadowedWindow(QRect(520, 250, 701, 451), shadow, shadowColor, windowColor, "shadowed");
    QVERIFY(shadowed);
    const QRect geometry = x.clientArea(shadowed);
    // The window manager gave it no frame.
    QCOMPARE(x.frameArea(shadowed), geometry);
    QVERIFY(x.clientArea(lower).contains(QPoint(geometry.left() + 5, geometry.center().y())));
    QVERIFY(!x.frameArea(lower).intersects(geometry.marginsRemoved(shadow)));
    QTRY_COMPARE(x.read(geometry.marginsRemoved(shadow)).pixel(0, 0), windowColor | 0xff000000);
}

void ShadowedWindowPickingTest::cleanupTestCase()
{
    x.destroyWindow(shadowed);
    x.destroyWindow(lower);
}

void ShadowedWindowPickingTest::pickedWindowLeavesItsShadowOut_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("its own title bar") << QStringLiteral("title bar");
    QTest::newRow("its inside") << QStringLiteral("inside");
    QTest::newRow("its first visible pixel") << QStringLiteral("first pixel");
    QTest::newRow("its last visible pixel") << QStringLiteral("last pixel");
    QTest::newRow("its shadow over the lower window") << QStringLiteral("shadow");
}

void ShadowedWindowPickingTest::pickedWindowLeavesItsShadowOut()
{
    QFETCH(QString, where);
    const QRect geometry = x.clientArea(shadowed);
    const QRect visible = geometry.marginsRemoved(shadow);
    QRect expected = visible;
    quint32 color = windowColor;
    QPoint pixel = visible.center();
    if (where == QLatin1String("title bar")) {
        pixel = visible.topLeft() + QPoint(60, 4);
    } else if (where == QLatin1String("first pixel")) {
        pixel = visible.topLeft();
    } else if (where == QLatin1String("last pixel")) {
        pixel = visible.bottomRight();
    } else if (where == QLatin1String("shadow")) {
        pixel = QPoint(geometry.left() + 5, geometry.center().y());
        expected = x.clientArea(lower);
        color = lowerColor;
    }
    // Every pixel of the picture in the window's colour: none of the shadow.
    QImage plain(expected.size(), QImage::Format_RGB32);
    plain.fill(color);

    auto grabber = startGrabber();
    QVERIFY(grabber);
    const qreal ratio = grabber->devicePixelRatioF();
    // The overlay takes the pointer right after it is mapped.
    QTest::qWait(200);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousemove %2 click 1").arg(RealInput::at(pixel + QPoint(1, 1)), RealInput::at(pixel)));
    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    RealInput::xdotool(QStringLiteral("key Return"));
    QVERIFY(!grabbed.isEmpty() || grabbed.wait(5000));
    const QImage picture = grabbed.first().at(0).value<QPixmap>().toImage();
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(differingPixels(picture, plain), 0);
    QCOMPARE(grabbed.first().at(1).toPoint(), QPoint(qFloor(expected.left() / ratio), qFloor(expected.top() / ratio)));
}

QTEST_MAIN(ShadowedWindowPickingTest)

#include "shadowedwindowpickingtest.moc"
