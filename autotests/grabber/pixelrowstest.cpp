// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelrows.h"

#include <QPainter>
#include <QTest>

namespace
{
// Each pixel of a different colour: a row or column copied to the wrong place shows.
QImage numbered(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The row goes into the bits from 12 up and the column into the low 12, so pixel (5,
            // 2) is 0xff002005. This stays unique up to 4096 columns and rows.
            line[x] = 0xff000000u | (uint(y) << 12) | uint(x);
        }
    }
    return image;
}
}

// Compares PixelRows::copy() with QPainter::drawImage() on a magenta target. Each row names the
// part asked for and, as "written", the rectangle of the target that should change once the part
// is cut to both images.
class PixelRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyWritesOnlyThePartAtItsPlace_data();
    void copyWritesOnlyThePartAtItsPlace();
};

void PixelRowsTest::copyWritesOnlyThePartAtItsPlace_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("targetSize");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRect>("written");
    const QSize screen(3840, 2160);
    QTest::newRow("small, inside both") << QSize(640, 480) << QSize(400, 200) << QRect(100, 50, 70, 40) << QPoint(10, 20) << QRect(10, 20, 70, 40);
    // From (600, 440) the picture has 40 x 40 pixels left, from (380, 190) the target has 20 x 10,
    // so 20 x 10 are written.
    QTest::newRow("small, past both edges") << QSize(640, 480) << QSize(400, 200) << QRect(600, 440, 100, 100) << QPoint(380, 190) << QRect(380, 190, 20, 10);
    // Large enough to be copied in stripes on several threads.
    QTest::newRow("whole screen") << screen << screen << QRect(QPoint(0, 0), screen) << QPoint(0, 0) << QRect(QPoint(0, 0), screen);
    // The picture cuts the width, 3840 - 900 = 2940, and the target cuts the height, 1999 - 201 =
    // 1798.
    QTest::newRow("large, moved and past both edges") << screen << QSize(3000, 1999) << QRect(900, 300, 3000, 1900) << QPoint(37, 201)
                                                      << QRect(37, 201, 2940, 1798);
    QTest::newRow("one tall column") << screen << screen << QRect(1000, 0, 1, 2160) << QPoint(5, 0) << QRect(5, 0, 1, 2160);
}

void PixelRowsTest::copyWritesOnlyThePartAtItsPlace()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, targetSize);
    QFETCH(QRect, part);
    QFETCH(QPoint, at);
    QFETCH(QRect, written);
    const QImage picture = numbered(pictureSize);
    QImage target(targetSize, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    PixelRows::copy(picture, part, &target, at);

    QImage expected(targetSize, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    {
        QPainter painter(&expected);
        // The source is already cut to the written size, so the expected image does not depend on
        // how QPainter treats a part that reaches past an edge.
        painter.drawImage(written.topLeft(), picture, QRect(part.topLeft(), written.size()));
    }
    // The whole target is compared, so a pixel written outside the rectangle shows as missing
    // magenta.
    QCOMPARE(target, expected);
}

QTEST_MAIN(PixelRowsTest)

#include "pixelrowstest.moc"
