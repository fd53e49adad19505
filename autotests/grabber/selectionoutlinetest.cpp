// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "selectionoutline.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace
{
// Checks that SelectionOutline paints pixel for pixel what a QPainter stroke of the same rounded
// rectangle leaves. Each data row gives an image format, a rectangle, a clip region and a
// transform. The test fills one noise background and hands it by value to stroked() and
// outlined(), so both paint over the same pixels, then compares the two results. The noise matters
// because a blending difference could go unseen on a plain background.
const QColor accent(113, 207, 66);

// Opaque pixels of every kind of colour, the same each run.
QImage noise(const QSize &size, QImage::Format format)
{
    // The pixels are written as whole QRgb values, so the format has to be a 32-bit one, as both
    // formats in the data rows are.
    QImage image(size, format);
    QRandomGenerator generator(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // With alpha at 255 the same bits are valid in both formats: a premultiplied colour
            // channel may not exceed its alpha, and at 255 no value can.
            line[x] = 0xff000000u | generator.generate();
        }
    }
    return image;
}

// What Qt's own stroke of the outline leaves.
QImage stroked(QImage image, const QRect &choice, const QRegion &region, const QTransform &transform)
{
    QPainter painter(&image);
    painter.setTransform(transform);
    // Set after the transform, so the clip is in the same logical coordinates as choice and moves
    // or scales with it.
    painter.setClipRegion(region);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QPen(accent, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Built from width and height because QRect::right() is one less than left plus width: for a
    // left of 120 and a width of 600 the edge runs at 720, not 719.
    painter.drawRoundedRect(QRectF(choice.left(), choice.top(), choice.width(), choice.height()), 5.0, 5.0, Qt::AbsoluteSize);
    return image;
}

// The region goes in twice, as the painter's clip and as an argument of paint(). No render hint or
// pen is set here, so the smoothing and the line have to come from paint() itself.
QImage outlined(QImage image, const QRect &choice, const QRegion &region, const QTransform &transform)
{
    const SelectionOutline outline(accent);
    QPainter painter(&image);
    painter.setTransform(transform);
    painter.setClipRegion(region);
    outline.paint(&painter, choice, region);
    return image;
}

// The strips a drag move of the bottom right corner from before repaints.
QRegion dragMove(const QRect &before, const QRect &after, const QSize &window)
{
    // From (120, 80, 587, 393) to (120, 80, 600, 400) this gives a strip of x 703 to 723 down the
    // right side, one of y 469 to 483 along the bottom, and a full-height and a full-width line,
    // two pixels thick, at x 705 and y 471.
    QRegion region;
    region += QRect(QPoint(before.right() - 3, before.top() - 3), QPoint(after.right() + 4, after.bottom() + 4));
    region += QRect(QPoint(before.left() - 3, before.bottom() - 3), QPoint(after.right() + 4, after.bottom() + 4));
    region += QRect(before.right() - 1, 0, 2, window.height());
    region += QRect(0, before.bottom() - 1, window.width(), 2);
    return region;
}

// One-pixel rectangles across each edge and each corner of choice.
QRegion thinCuts(const QRect &choice)
{
    // For a left edge at 120 the three-pixel stroke spans 118.5 to 121.5, so the columns at 116
    // and 122 miss the straight edge and meet only the top and bottom lines, while 129 lies past
    // the corner's radius of 5.
    QRegion region;
    const QPoint center = choice.center();
    for (int x : {choice.left() - 4, choice.left() + 2, choice.left() + 9, center.x(), choice.right() - 9, choice.right() - 1, choice.right() + 3}) {
        region += QRect(x, choice.top() - 10, 1, choice.height() + 20);
    }
    for (int y : {choice.top() - 3, choice.top() + 4, choice.top() + 10, center.y(), choice.bottom() - 10, choice.bottom(), choice.bottom() + 2}) {
        region += QRect(choice.left() - 10, y, choice.width() + 20, 1);
    }
    return region;
}
}

class SelectionOutlineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintsWhatQtsStrokeDoes_data();
    void paintsWhatQtsStrokeDoes();
};

void SelectionOutlineTest::paintsWhatQtsStrokeDoes_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QRect>("choice");
    QTest::addColumn<QRegion>("region");
    QTest::addColumn<QTransform>("transform");

    const QSize window(900, 600);
    const QRegion all(QRect(QPoint(0, 0), window));
    const QRect large(120, 80, 600, 400);
    const QTransform none;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const char *name = format == QImage::Format_RGB32 ? "RGB32" : "ARGB32 premultiplied";
        QTest::addRow("%s: whole window", name) << format << large << all << none;
        QTest::addRow("%s: a drag move", name) << format << large << dragMove(QRect(120, 80, 587, 393), large, window) << none;
        QTest::addRow("%s: thin cuts across edges and corners", name) << format << large << thinCuts(large) << none;
        // The small square covers y 75 to 78, so it catches just the outermost, half-covered row
        // of the top edge, close to where the corner's curve begins at x 715.
        QTest::addRow("%s: corners only", name) << format << large << QRegion(QRect(110, 70, 20, 20)) + QRect(710, 470, 20, 20) + QRect(712, 75, 4, 4) << none;
        // Only the right edge at 660 and the bottom edge at 470 fall inside the image.
        QTest::addRow("%s: past the window's edges", name) << format << QRect(-40, -30, 700, 500) << all << none;
        QTest::addRow("%s: just long enough for straight parts", name) << format << QRect(300, 300, 19, 19) << all << none;
        QTest::addRow("%s: too short for straight parts", name) << format << QRect(300, 300, 18, 40) << all << none;
        QTest::addRow("%s: one pixel", name) << format << QRect(300, 300, 1, 1) << all << none;
        QTest::addRow("%s: moved painter", name) << format << large << thinCuts(large.translated(30, 20)) << QTransform::fromTranslate(30, 20);
        // The rectangle lands on (120, 80, 600, 400) in the image, with pen width and corner
        // radius doubled as well.
        QTest::addRow("%s: scaled painter", name) << format << QRect(60, 40, 300, 200) << all << QTransform::fromScale(2, 2);
    }
}

void SelectionOutlineTest::paintsWhatQtsStrokeDoes()
{
    QFETCH(QImage::Format, format);
    QFETCH(QRect, choice);
    QFETCH(QRegion, region);
    QFETCH(QTransform, transform);

    const QImage background = noise(QSize(900, 600), format);
    const QImage expected = stroked(background, choice, region, transform);
    const QImage painted = outlined(background, choice, region, transform);
    // If the clip missed the outline, both images would equal the background and the comparison
    // below would pass without testing anything.
    QVERIFY2(expected != background, "the case shows no outline");
    int differing = 0;
    QPoint first;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            // The counter is reached only for a differing pixel, so it counts them all, while its
            // old value of 0 marks the first one in row order.
            if (painted.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) {
                first = QPoint(x, y);
            }
        }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3: %4 instead of %5")
                            .arg(differing)
                            .arg(first.x())
                            .arg(first.y())
                            .arg(painted.pixel(first), 8, 16)
                            .arg(expected.pixel(first), 8, 16)));
}

// Painting on a QImage needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(SelectionOutlineTest)

#include "selectionoutlinetest.moc"
