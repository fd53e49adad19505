// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaylayout.h"
#include "selectiongeometry.h"

#include <QTest>

namespace
{
// Checks how much of the overlay changedRegion() asks to repaint when one OverlayLayout follows
// another. Each test builds the layout before and after, takes the region between them and probes
// single pixels: those whose content changes must be in it, those away from the change must not.
// The probes that must fail matter as much as the others, since a region of the whole overlay
// would pass the rest.
const QRect overlay(0, 0, 3840, 2160);

// Handles, cross, size box and size text all follow from the two arguments, so moving one corner
// of the selection changes them together.
OverlayLayout rectangleLayout(const QRect &selection, const QPoint &cross)
{
    OverlayLayout l;
    l.choice = selection;
    l.handles = SelectionGeometry::handleRects(selection);
    l.crossVisible = true;
    l.crossCenter = cross;
    l.sizeBox = QRect(cross + QPoint(9, 9), QSize(80, 26));
    l.sizeText = QStringLiteral("%1 x %2").arg(selection.width()).arg(selection.height());
    return l;
}

// The rectangles of a QRegion do not overlap, so their sum counts each pixel once.
qint64 area(const QRegion &region)
{
    qint64 a = 0;
    for (const QRect &r : region) {
        a += qint64(r.width()) * r.height();
    }
    return a;
}
}

class OverlayLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unchangedLayoutRepaintsNothing();
    void growingSelectionRepaintsAroundTheMovedEdges();
    void crossMovedSidewaysRepaintsOnlyTheVerticalLine();
    void windowChoiceAppearing();
};

void OverlayLayoutTest::unchangedLayoutRepaintsNothing()
{
    const OverlayLayout l = rectangleLayout(QRect(100, 100, 500, 400), QPoint(599, 499));
    QVERIFY(changedRegion(l, l, overlay).isEmpty());
}

void OverlayLayoutTest::growingSelectionRepaintsAroundTheMovedEdges()
{
    // Built from corner points, which both belong to the rectangle: 2000 x 1000 grows to 2001 x
    // 1001, one more column and one more row.
    const QRect before(QPoint(100, 100), QPoint(2099, 1099));
    const QRect after(QPoint(100, 100), QPoint(2100, 1100));
    const QRegion region = changedRegion(rectangleLayout(before, before.bottomRight()), rectangleLayout(after, after.bottomRight()), overlay);

    // The newly covered pixels, the old and new outline and the moved cross.
    QVERIFY(region.contains(QPoint(2100, 600)));
    QVERIFY(region.contains(QPoint(1200, 1100)));
    QVERIFY(region.contains(QPoint(2098, 600)));
    QVERIFY(region.contains(QPoint(2101, 600)));
    // Outside the selection, on the new cross's row 1100 and column 2100, which reach across the
    // overlay.
    QVERIFY(region.contains(QPoint(3800, 1100)));
    QVERIFY(region.contains(QPoint(2100, 2000)));
    // The handles at the moved corners.
    QVERIFY(region.contains(QPoint(2093, 1093)));
    // The top right corner moved too, as the right edge carries it along.
    QVERIFY(region.contains(QPoint(2093, 105)));
    // Far from anything that moved: the unmoved corner and the middle of the kept edges.
    QVERIFY(!region.contains(QPoint(101, 101)));
    QVERIFY(!region.contains(QPoint(1000, 101)));
    QVERIFY(!region.contains(QPoint(101, 600)));
    QVERIFY(!region.contains(QPoint(1000, 600)));
    // The selection alone covers about two million pixels, so a region that fills it fails here.
    QVERIFY2(area(region) < 120000, qPrintable(QString::number(area(region))));
}

void OverlayLayoutTest::crossMovedSidewaysRepaintsOnlyTheVerticalLine()
{
    OverlayLayout before;
    before.crossVisible = true;
    before.crossCenter = QPoint(500, 300);
    OverlayLayout after = before;
    after.crossCenter = QPoint(520, 300);
    const QRegion region = changedRegion(before, after, overlay);
    // A line centred on x 500 counts as columns 499 and 500, and one on 520 as 519 and 520.
    QVERIFY(region.contains(QPoint(499, 2000)));
    QVERIFY(region.contains(QPoint(500, 0)));
    QVERIFY(region.contains(QPoint(519, 1000)));
    QVERIFY(region.contains(QPoint(520, 1000)));
    // The cross keeps its row, so the horizontal line looks the same and stays out.
    QVERIFY(!region.contains(QPoint(1500, 300)));
    // Between the old and the new line: the region must be two strips, not the rectangle around
    // both.
    QVERIFY(!region.contains(QPoint(510, 1000)));
}

void OverlayLayoutTest::windowChoiceAppearing()
{
    OverlayLayout before;
    before.crossVisible = true;
    OverlayLayout after = before;
    after.choice = QRect(200, 200, 300, 200);
    const QRegion region = changedRegion(before, after, overlay);
    QVERIFY(region.contains(after.choice));
    // Two pixels left of the choice, so the region has to reach beyond the choice itself.
    QVERIFY(region.contains(QPoint(198, 300)));
    QVERIFY(!region.contains(QPoint(100, 100)));
}

QTEST_GUILESS_MAIN(OverlayLayoutTest)

#include "overlaylayouttest.moc"
