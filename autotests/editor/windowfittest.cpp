// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "windowfit.h"

#include <QTest>

// Checks how a window's size and position are limited to the screen area available, using plain
// rectangles instead of real windows. Each _data slot fills the rows for the test of the same
// name, which holds the minimum size and the area fixed. The metatype declaration lets QMargins be
// a column.
Q_DECLARE_METATYPE(QMargins)

class WindowFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void size_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("fitted");
        // The order is left, top, right, bottom, so this frame takes 2 pixels of width and 25 of
        // height: 1920 x 1080 leaves 1918 x 1055.
        const QMargins openbox(1, 20, 1, 5);
        const QMargins kwin(0, 41, 0, 0);
        QTest::newRow("room for it") << QSize(950, 800) << kwin << QSize(950, 800);
        // The screen's height less the title bar, exactly.
        QTest::newRow("just room for it") << QSize(950, 1039) << kwin << QSize(950, 1039);
        QTest::newRow("one pixel too tall for the title bar") << QSize(950, 1040) << kwin << QSize(950, 1039);
        QTest::newRow("too wide for the borders") << QSize(1920, 600) << openbox << QSize(1918, 600);
        QTest::newRow("larger than the screen") << QSize(4000, 3000) << openbox << QSize(1918, 1055);
        QTest::newRow("no frame") << QSize(1920, 1080) << QMargins() << QSize(1920, 1080);
        // The minimum applies to each dimension, here raising 100 to 300 and 50 to 200.
        QTest::newRow("never below the minimum") << QSize(100, 50) << kwin << QSize(300, 200);
    }
    void size()
    {
        QFETCH(QSize, wanted);
        QFETCH(QMargins, frame);
        QFETCH(QSize, fitted);
        QCOMPARE(WindowFit::size(wanted, QSize(300, 200), frame, QRect(0, 0, 1920, 1080)), fitted);
    }

    void position_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("inside") << QPoint(230, 170) << QSize(500, 400) << QPoint(230, 170);
        // The frame's far edge may touch 1920: 1920 - 500 = 1420. QRect::right() would give 1919,
        // one less.
        QTest::newRow("past the right edge") << QPoint(1600, 170) << QSize(500, 400) << QPoint(1420, 170);
        QTest::newRow("past the bottom edge") << QPoint(100, 900) << QSize(500, 400) << QPoint(100, 680);
        QTest::newRow("before the available area") << QPoint(-50, 10) << QSize(500, 400) << QPoint(0, 40);
        // Aligning the far edges would give 1920 - 2500 = -580, so the top-left limit has to win
        // and keep the title bar's start in the area.
        QTest::newRow("larger than the area") << QPoint(300, 300) << QSize(2500, 1500) << QPoint(0, 40);
    }
    void position()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QSize, frameSize);
        // The area ends at 40 + 1040 = 1080, hence 1080 - 400 = 680 in the bottom edge row.
        QFETCH(QPoint, placed);
        // A panel takes the top 40 pixels.
        QCOMPARE(WindowFit::position(wanted, frameSize, QRect(0, 40, 1920, 1040)), placed);
    }
};

QTEST_GUILESS_MAIN(WindowFitTest)

#include "windowfittest.moc"
