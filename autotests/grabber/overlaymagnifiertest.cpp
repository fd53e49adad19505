// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The magnifier painted into pictures of the overlay at device pixel ratios 1
// and 2: where it lies, and that its enlarged pixels are the picture's.

#include "overlaymagnifier.h"

#include <QPainter>
#include <QTest>

namespace
{
enum class Side { After, Before };

constexpr int across = OverlayMagnifier::pixelsAcross;
constexpr int half = across / 2;

// No two neighbouring pixels alike, so that a shift by one shows.
QImage picture(const QSize &size, qreal ratio)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y + 3 * x) % 256));
        }
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// The overlay with the magnifier over grey, as the screen would show it.
QImage painted(const OverlayMagnifier &magnifier, const QSize &size, qreal ratio)
{
    QImage overlay(size, QImage::Format_RGB32);
    overlay.setDevicePixelRatio(ratio);
    overlay.fill(QColor(128, 128, 128));
    QPainter painter(&overlay);
    magnifier.paint(&painter);
    return overlay;
}

QFont labelFont()
{
    return QFont();
}
}
Q_DECLARE_METATYPE(Side)

class OverlayMagnifierTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void staysInTheScreenBesideThePointer_data();
    void staysInTheScreenBesideThePointer();
    void enlargedPixelsAreThePictureAroundThePointer_data();
    void enlargedPixelsAreThePictureAroundThePointer();
    void gridAndFramedCentre();
    void repaintsTheOldAndTheNewPlace();
    void colourNameIsThePixelUnderThePointer();
};

void OverlayMagnifierTest::staysInTheScreenBesideThePointer_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<Side>("horizontal");
    QTest::addColumn<Side>("vertical");

    const QRect first(0, 0, 1920, 1080);
    const QRect second(1920, 200, 1280, 1024);
    for (const qreal ratio : {1.0, 2.0}) {
        const QRect screen = ratio == 1.0 ? first : QRect(0, 0, 3840, 2160);
        const auto row = [&](const char *name, const QRect &s, const QPoint &p, Side h, Side v) {
            QTest::addRow("%s, ratio %g", name, ratio) << ratio << s << p << h << v;
        };
        const int w = screen.width();
        const int h = screen.height();
        row("middle: right of and above the pointer", screen, QPoint(w / 2, h / 2), Side::After, Side::Before);
        row("right edge: flips to the left", screen, QPoint(w - 3, h / 2), Side::Before, Side::Before);
        row("top edge: flips below", screen, QPoint(w / 2, 2), Side::After, Side::After);
        row("left edge: stays right", screen, QPoint(0, h / 2), Side::After, Side::Before);
        row("bottom edge: stays above", screen, QPoint(w / 2, h - 1), Side::After, Side::Before);
        row("top-right corner: flips both ways", screen, QPoint(w - 1, 0), Side::Before, Side::After);
    }
    // The second monitor's edges, not the desktop's, are what it stays
    // inside: it starts lower than the first and ends further right.
    QTest::newRow("second monitor, at its left edge") << 1.0 << second << QPoint(1921, 700) << Side::After << Side::Before;
    QTest::newRow("second monitor, at its top") << 1.0 << second << QPoint(2500, 210) << Side::After << Side::After;
    QTest::newRow("second monitor, at its right edge") << 1.0 << second << QPoint(3195, 700) << Side::Before << Side::Before;
}

void OverlayMagnifierTest::staysInTheScreenBesideThePointer()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, screen);
    QFETCH(QPoint, pixel);
    QFETCH(Side, horizontal);
    QFETCH(Side, vertical);

    const OverlayMagnifier::Geometry g = OverlayMagnifier::geometry(pixel, screen, ratio, 40);
    QVERIFY2(screen.contains(g.area), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.area.x()).arg(g.area.y()).arg(g.area.width()).arg(g.area.height())));
    QVERIFY(!g.area.contains(pixel));
    QCOMPARE(g.cellPixels, qRound(10 * ratio));
    QCOMPARE(g.cells.size(), QSize(across, across) * g.cellPixels);
    QVERIFY(g.area.contains(g.cells));
    QVERIFY(g.area.contains(g.label));
    QCOMPARE(g.label.top(), g.cells.bottom() + 1 + g.frameWidth);
    // The pointer's pixel stays clear by the gap, in overlay pixels.
    const int gap = qRound(OverlayMagnifier::pointerGap * ratio);
    if (horizontal == Side::After) {
        QCOMPARE(g.area.left(), pixel.x() + 1 + gap);
    } else {
        QCOMPARE(g.area.right(), pixel.x() - 1 - gap);
    }
    if (vertical == Side::After) {
        QCOMPARE(g.area.top(), pixel.y() + 1 + gap);
    } else {
        QCOMPARE(g.area.bottom(), pixel.y() - 1 - gap);
    }
}

void OverlayMagnifierTest::enlargedPixelsAreThePictureAroundThePointer_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("pixel");
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("middle, ratio %g", ratio) << ratio << QPoint(300, 400);
        // Past the picture's edge the cells are black.
        QTest::addRow("top-left pixel, ratio %g", ratio) << ratio << QPoint(0, 0);
        QTest::addRow("bottom-right pixel, ratio %g", ratio) << ratio << QPoint(599, 499);
    }
}

void OverlayMagnifierTest::enlargedPixelsAreThePictureAroundThePointer()
{
    QFETCH(qreal, ratio);
    QFETCH(QPoint, pixel);
    const QImage frozen = picture(QSize(600, 500) * ratio, ratio);
    const QPoint at = pixel * ratio;

    OverlayMagnifier magnifier;
    magnifier.setFont(labelFont());
    magnifier.setPicture(frozen, {frozen.rect()});
    QVERIFY(!magnifier.moveTo(true, at).isEmpty());
    const QImage shown = painted(magnifier, frozen.size(), ratio);

    const OverlayMagnifier::Geometry g = magnifier.placement();
    const int c = g.cellPixels;
    // Inside each cell, clear of the grid and the centre's rings.
    const int margin = 2 * g.frameWidth;
    for (int row = 0; row < across; ++row) {
        for (int column = 0; column < across; ++column) {
            const QPoint source = at + QPoint(column - half, row - half);
            const QRgb expected = frozen.valid(source) ? frozen.pixel(source) : qRgb(0, 0, 0);
            const QPoint cell = g.cells.topLeft() + QPoint(column, row) * c;
            for (int y = margin; y < c - margin; ++y) {
                for (int x = margin; x < c - margin; ++x) {
                    const QRgb seen = shown.pixel(cell + QPoint(x, y));
                    if (seen != expected) {
                        QFAIL(qPrintable(QStringLiteral("cell %1,%2 at %3,%4: %5 instead of %6")
                                             .arg(column)
                                             .arg(row)
                                             .arg(x)
                                             .arg(y)
                                             .arg(QColor(seen).name(), QColor(expected).name())));
                    }
                }
            }
        }
    }
}

void OverlayMagnifierTest::gridAndFramedCentre()
{
    for (const qreal ratio : {1.0, 2.0}) {
        // One colour everywhere: only the grid and the rings differ from it.
        QImage frozen(QSize(600, 500) * ratio, QImage::Format_RGB32);
        frozen.fill(QColor(200, 100, 50));
        frozen.setDevicePixelRatio(ratio);
        const QPoint at(200 * ratio, 300 * ratio);
        OverlayMagnifier magnifier;
        magnifier.setFont(labelFont());
        magnifier.setPicture(frozen, {frozen.rect()});
        magnifier.moveTo(true, at);
        const QImage shown = painted(magnifier, frozen.size(), ratio);
        const OverlayMagnifier::Geometry g = magnifier.placement();
        const int c = g.cellPixels;

        // The grid line between cells 3 and 4 of the first row, darker than the cells.
        const QPoint between = g.cells.topLeft() + QPoint(4 * c, c / 2);
        QCOMPARE(shown.pixel(between - QPoint(1, 0)), frozen.pixel(0, 0));
        QVERIFY(qGray(shown.pixel(between)) < qGray(frozen.pixel(0, 0)));
        QVERIFY(qGray(shown.pixel(between)) > 40);
        // The pointer's cell: a white ring on its edges, a black one round that.
        const QPoint centre = g.cells.topLeft() + QPoint(half, half) * c;
        QCOMPARE(shown.pixel(centre + QPoint(c / 2, 0)), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(centre + QPoint(c, c / 2)), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(centre + QPoint(c / 2, -1)), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(centre + QPoint(c + g.frameWidth, c / 2)), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(centre + QPoint(c / 2, c / 2)), frozen.pixel(0, 0));
        // Nothing outside its area changed.
        const QRect area = g.area;
        QCOMPARE(shown.pixel(area.topLeft() - QPoint(1, 1)), qRgb(128, 128, 128));
        QCOMPARE(shown.pixel(area.bottomRight() + QPoint(1, 1)), qRgb(128, 128, 128));
        QVERIFY(shown.pixel(area.topLeft()) != qRgb(128, 128, 128));
        // The overlay need not paint under the square: every pixel of it is the magnifier's.
        const QRect covered = magnifier.coveredArea();
        QVERIFY(magnifier.area().contains(covered));
        // The square only, less a device pixel where it starts inside an overlay
        // pixel: the text box lets the overlay show through.
        QVERIFY(qAbs(covered.width() - covered.height()) <= 1);
        QVERIFY(covered.bottom() < magnifier.area().bottom());
        const QRect coveredPixels(covered.topLeft() * ratio, covered.size() * ratio);
        for (int y = coveredPixels.top(); y <= coveredPixels.bottom(); ++y) {
            for (int x = coveredPixels.left(); x <= coveredPixels.right(); ++x) {
                if (shown.pixel(x, y) == qRgb(128, 128, 128)) {
                    QFAIL(qPrintable(QStringLiteral("%1,%2 left unpainted").arg(x).arg(y)));
                }
            }
        }
    }
}

void OverlayMagnifierTest::repaintsTheOldAndTheNewPlace()
{
    const QImage frozen = picture(QSize(1200, 900), 1.0);
    OverlayMagnifier magnifier;
    magnifier.setFont(labelFont());
    magnifier.setPicture(frozen, {frozen.rect()});
    QVERIFY(magnifier.area().isNull());
    QVERIFY(magnifier.moveTo(false, QPoint(500, 500)).isEmpty());

    const QRegion shown = magnifier.moveTo(true, QPoint(500, 800));
    const QRect first = magnifier.area();
    QCOMPARE(shown, QRegion(first));
    QVERIFY(magnifier.moveTo(true, QPoint(500, 800)).isEmpty());

    // A move to the next pixel changes everything inside the square.
    const QRegion moved = magnifier.moveTo(true, QPoint(501, 800));
    QCOMPARE(moved, QRegion(first).united(magnifier.area()));
    // Near the top the square flips below the pointer: both places.
    const QRect beforeFlip = magnifier.area();
    const QRegion flipped = magnifier.moveTo(true, QPoint(501, 5));
    QVERIFY(!beforeFlip.intersects(magnifier.area()));
    QCOMPARE(flipped, QRegion(beforeFlip).united(magnifier.area()));

    const QRect last = magnifier.area();
    QCOMPARE(magnifier.moveTo(false, QPoint(501, 5)), QRegion(last));
    QVERIFY(magnifier.area().isNull());
    QVERIFY(!magnifier.isVisible());
}

void OverlayMagnifierTest::colourNameIsThePixelUnderThePointer()
{
    QImage frozen(QSize(50, 40), QImage::Format_RGB32);
    frozen.fill(Qt::black);
    frozen.setPixel(7, 9, qRgb(0x0a, 0xbc, 0xf1));
    OverlayMagnifier magnifier;
    magnifier.setPicture(frozen, {frozen.rect()});
    magnifier.moveTo(true, QPoint(7, 9));
    QCOMPARE(magnifier.colourName(), QStringLiteral("#0abcf1"));
    magnifier.moveTo(true, QPoint(8, 9));
    QCOMPARE(magnifier.colourName(), QStringLiteral("#000000"));
}

QTEST_MAIN(OverlayMagnifierTest)

#include "overlaymagnifiertest.moc"
