// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvasmaximumsize.h"

#include <QTest>

// Checks canvasMaximumSize() against a table. Each row of maximumSize_data() holds a scene
// rectangle, a frame width, a minimum size, the scroll bars shown and the size expected for them.
// The bar extent is fixed at 16 in the call, so no widget or style is asked and the test runs
// without a GUI application.
class CanvasMaximumSizeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void maximumSize_data()
    {
        QTest::addColumn<QRectF>("sceneRect");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QSize>("expected");

        const QSize minimum(600, 150);
        QTest::newRow("small image is raised to the minimum width") << QRectF(0, 0, 300, 200) << 1 << minimum << false << false << QSize(600, 202);
        QTest::newRow("large image with frame") << QRectF(0, 0, 1000, 700) << 1 << minimum << false << false << QSize(1002, 702);
        // 1000.9 + 4 and 700.6 + 4 must give 1004 and 704; rounding would give 1005 and 705.
        QTest::newRow("fractional size is truncated") << QRectF(0, 0, 1000.9, 700.6) << 2 << minimum << false << false << QSize(1004, 704);
        QTest::newRow("vertical bar adds its extent and the frame to the width")
            << QRectF(0, 0, 1000, 700) << 1 << minimum << true << false << QSize(1002 + 16 + 2, 702);
        QTest::newRow("horizontal bar adds to the height") << QRectF(0, 0, 1000, 700) << 1 << minimum << false << true << QSize(1002, 702 + 16 + 2);
        // 104 by 104 is first raised to 600 by 150, then 16 + 4 is added each way, giving 620 by
        // 170. In the other order the result would stay 600 by 150.
        QTest::newRow("bars are added after the minimum") << QRectF(0, 0, 100, 100) << 2 << minimum << true << true << QSize(600 + 16 + 4, 150 + 16 + 4);
        QTest::newRow("no minimum, no frame") << QRectF(0, 0, 40, 30) << 0 << QSize(0, 0) << false << false << QSize(40, 30);
    }

    void maximumSize()
    {
        QFETCH(QRectF, sceneRect);
        QFETCH(int, frame);
        QFETCH(QSize, minimum);
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        QFETCH(QSize, expected);
        QCOMPARE(canvasMaximumSize(sceneRect, frame, minimum, 16, vertical, horizontal), expected);
    }
};

QTEST_GUILESS_MAIN(CanvasMaximumSizeTest)
#include "canvasmaximumsizetest.moc"
