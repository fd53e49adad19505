// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "rectgeometry.h"

#include <QTest>

// Feeds point and corner data into the RectGeometry functions and compares the rectangles that
// come back. Qt Test runs each slot that has a `_data` partner once per row, so the columns
// declared in the partner must match the QFETCH names and types in the slot. One table covers
// rectangles spanned by two points, the other covers a fixed rectangle with one corner moved, and
// both also exercise the usability check on the result.
class RectGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spannedRect_data();
    void spannedRect();
    void withCornerAt_data();
    void withCornerAt();
};

void RectGeometryTest::spannedRect_data()
{
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QRectF>("expected");

    // The first four rows drag along both diagonals in both directions, so the result must not
    // depend on which point comes first.
    const QRectF square(40, 20, 60, 60);
    QTest::newRow("up and left") << QPointF(100, 80) << QPointF(40, 20) << square;
    QTest::newRow("down and right") << QPointF(40, 20) << QPointF(100, 80) << square;
    QTest::newRow("down and left") << QPointF(100, 20) << QPointF(40, 80) << square;
    QTest::newRow("up and right") << QPointF(40, 80) << QPointF(100, 20) << square;
    QTest::newRow("fractional points") << QPointF(0.5, 0.25) << QPointF(-1.5, 2.25) << QRectF(-1.5, 0.25, 2, 2);
    // Without extent in both directions the result collapses to an all-zero rectangle at the
    // origin, so the drag position is not kept. The next two rows expect the same when just one
    // side is zero.
    QTest::newRow("no movement") << QPointF(40, 20) << QPointF(40, 20) << QRectF(0, 0, 0, 0);
    QTest::newRow("horizontal drag") << QPointF(40, 20) << QPointF(100, 20) << QRectF(0, 0, 0, 0);
    QTest::newRow("vertical drag") << QPointF(40, 20) << QPointF(40, 80) << QRectF(0, 0, 0, 0);
}

void RectGeometryTest::spannedRect()
{
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    QFETCH(QRectF, expected);
    const QRectF rect = RectGeometry::spannedRect(first, second);
    QCOMPARE(rect, expected);
    QCOMPARE(RectGeometry::isUsable(rect), RectGeometry::isUsable(expected));
}

void RectGeometryTest::withCornerAt_data()
{
    // The corner travels as a plain int, which the meta-type system knows by itself, and is cast
    // back to Qt::Corner in the test.
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<bool>("usable");

    // From the rectangle (100, 100, 200, 100).
    QTest::newRow("top left outwards") << int(Qt::TopLeftCorner) << QPointF(80, 70) << QRectF(80, 70, 220, 130) << true;
    QTest::newRow("top left inwards") << int(Qt::TopLeftCorner) << QPointF(150, 120) << QRectF(150, 120, 150, 80) << true;
    QTest::newRow("top right") << int(Qt::TopRightCorner) << QPointF(350, 90) << QRectF(100, 90, 250, 110) << true;
    QTest::newRow("bottom left") << int(Qt::BottomLeftCorner) << QPointF(120, 260) << QRectF(120, 100, 180, 160) << true;
    QTest::newRow("bottom right") << int(Qt::BottomRightCorner) << QPointF(310, 150) << QRectF(100, 100, 210, 50) << true;
    // The opposite corner (300, 200) stays put and the size is signed: 300 - 350 = -50 and 200 -
    // 250 = -50. The result is not normalized, so crossing over stays visible as a negative size
    // and makes it unusable.
    QTest::newRow("top left past the bottom right corner") << int(Qt::TopLeftCorner) << QPointF(350, 250) << QRectF(350, 250, -50, -50) << false;
    QTest::newRow("top left onto the right edge") << int(Qt::TopLeftCorner) << QPointF(300, 150) << QRectF(300, 150, 0, 50) << false;
    QTest::newRow("top right past the left edge") << int(Qt::TopRightCorner) << QPointF(90, 150) << QRectF(100, 150, -10, 50) << false;
    QTest::newRow("bottom left past the top edge") << int(Qt::BottomLeftCorner) << QPointF(150, 80) << QRectF(150, 100, 150, -20) << false;
    QTest::newRow("bottom right onto the top left corner") << int(Qt::BottomRightCorner) << QPointF(100, 100) << QRectF(100, 100, 0, 0) << false;
}

void RectGeometryTest::withCornerAt()
{
    QFETCH(int, corner);
    QFETCH(QPointF, point);
    QFETCH(QRectF, expected);
    QFETCH(bool, usable);
    const QRectF rect = RectGeometry::withCornerAt(QRectF(100, 100, 200, 100), Qt::Corner(corner), point);
    QCOMPARE(rect.x(), expected.x());
    QCOMPARE(rect.y(), expected.y());
    QCOMPARE(rect.width(), expected.width());
    QCOMPARE(rect.height(), expected.height());
    QCOMPARE(RectGeometry::isUsable(rect), usable);
}

QTEST_GUILESS_MAIN(RectGeometryTest)

#include "rectgeometrytest.moc"
