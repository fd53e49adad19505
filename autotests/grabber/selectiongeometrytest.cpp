// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "selectiongeometry.h"

#include <QTest>

using namespace SelectionGeometry;

// Checks the SelectionGeometry functions that make, resize, move and nudge a selection and that
// place its handles and its info box. Each call gets what it needs as arguments, and the tests
// share just a constant screen, so they can run in any order. Qt Test fills the rows from the slot
// ending in _data and runs the slot of the same name once for each row. The expected rectangles
// are worked out by hand, with the right and bottom of a QRect being the last pixel inside it.
Q_DECLARE_METATYPE(SelectionGeometry::Corner)

namespace
{
// The last pixel is (1919, 1079), which is where the rows that go past the right and bottom edge
// stop.
const QRect screen(0, 0, 1920, 1080);
}

class SelectionGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drag_data();
    void drag();
    void resize_data();
    void resize();
    void move_data();
    void move();
    void translate_data();
    void translate();
    void handles();
    void cornerAtPoint_data();
    void cornerAtPoint();
    void infoBox_data();
    void infoBox();
};

void SelectionGeometryTest::drag_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QRect>("expected");

    // All four directions of dragging must give this same rectangle. Both end pixels count, so it
    // is 201 x 51.
    const QRect between(QPoint(100, 200), QPoint(300, 250));
    QTest::newRow("down and right") << QPoint(100, 200) << QPoint(300, 250) << between;
    QTest::newRow("up and left") << QPoint(300, 250) << QPoint(100, 200) << between;
    QTest::newRow("up and right") << QPoint(100, 250) << QPoint(300, 200) << between;
    QTest::newRow("down and left") << QPoint(300, 200) << QPoint(100, 250) << between;
    QTest::newRow("one pixel to the left covers both pixels") << QPoint(10, 10) << QPoint(9, 10) << QRect(QPoint(9, 10), QPoint(10, 10));
    QTest::newRow("no movement is one pixel") << QPoint(10, 10) << QPoint(10, 10) << QRect(10, 10, 1, 1);
    QTest::newRow("past the right and bottom edge stops at it") << QPoint(1800, 1000) << QPoint(2500, 1500) << QRect(QPoint(1800, 1000), QPoint(1919, 1079));
    QTest::newRow("past the left and top edge stops at it") << QPoint(50, 40) << QPoint(-30, -90) << QRect(QPoint(0, 0), QPoint(50, 40));
}

void SelectionGeometryTest::drag()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, position);
    QFETCH(QRect, expected);
    const QRect dragged = draggedSelection(press, position, screen);
    QCOMPARE(dragged, expected);
    QVERIFY(dragged.contains(press));
    // The raw position may lie off the screen, as (2500, 1500) does, so it is the limited point
    // that the selection must hold.
    QVERIFY(dragged.contains(limitPointToRect(position, screen)));
}

void SelectionGeometryTest::resize_data()
{
    QTest::addColumn<QRect>("atPress");
    // Corner can be a column type because of the Q_DECLARE_METATYPE above.
    QTest::addColumn<Corner>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");

    // 100 x 50 pixels. In each row the corner opposite the handle stays where it is.
    const QRect s(QPoint(100, 100), QPoint(199, 149));
    QTest::newRow("top-left moves left and top") << s << Corner::TopLeft << QPoint(-10, -5) << QRect(QPoint(90, 95), QPoint(199, 149));
    QTest::newRow("top-right moves right and top") << s << Corner::TopRight << QPoint(10, -5) << QRect(QPoint(100, 95), QPoint(209, 149));
    QTest::newRow("bottom-left moves left and bottom") << s << Corner::BottomLeft << QPoint(-10, 5) << QRect(QPoint(90, 100), QPoint(199, 154));
    QTest::newRow("bottom-right moves right and bottom") << s << Corner::BottomRight << QPoint(10, 5) << QRect(QPoint(100, 100), QPoint(209, 154));
    // The dragged corner lands on (250, 200), beyond the fixed one at (199, 149), which thereby
    // becomes the top left.
    QTest::newRow("top-left across the opposite corner flips") << s << Corner::TopLeft << QPoint(150, 100) << QRect(QPoint(199, 149), QPoint(250, 200));
    // The right edge goes from 199 to 49 and the left edge stays at 100, so the result spans
    // columns 49 to 100. The rows do not change.
    QTest::newRow("bottom-right across the left edge flips horizontally")
        << s << Corner::BottomRight << QPoint(-150, 0) << QRect(QPoint(49, 100), QPoint(100, 149));
    QTest::newRow("past the screen edge stops at it") << s << Corner::BottomRight << QPoint(5000, 5000) << QRect(QPoint(100, 100), QPoint(1919, 1079));
    QTest::newRow("past the top-left screen corner stops at it") << s << Corner::TopLeft << QPoint(-500, -500) << QRect(QPoint(0, 0), QPoint(199, 149));
}

void SelectionGeometryTest::resize()
{
    QFETCH(QRect, atPress);
    QFETCH(Corner, handle);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(resizedSelection(atPress, handle, delta, screen), expected);
}

void SelectionGeometryTest::move_data()
{
    QTest::addColumn<QRect>("atPress");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");

    const QRect s(100, 100, 200, 100);
    QTest::newRow("inside the screen") << s << QPoint(30, -20) << QRect(130, 80, 200, 100);
    // 1920 - 200 = 1720 is the furthest left edge that keeps all 200 columns on the screen.
    QTest::newRow("against the right edge keeps the size") << s << QPoint(5000, 0) << QRect(1720, 100, 200, 100);
    QTest::newRow("against the top-left corner") << s << QPoint(-5000, -5000) << QRect(0, 0, 200, 100);
    QTest::newRow("as large as the screen stays") << screen << QPoint(10, 10) << screen;
    // One column too wide for the screen, and it does not move down either, although its 500 rows
    // would have room.
    QTest::newRow("larger than the screen stays") << QRect(0, 0, 1921, 500) << QPoint(10, 10) << QRect(0, 0, 1921, 500);
}

void SelectionGeometryTest::move()
{
    QFETCH(QRect, atPress);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(movedSelection(atPress, delta, screen), expected);
}

// The steps are one pixel long, so a step either fits completely or leaves the selection as it
// was.
void SelectionGeometryTest::translate_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QRect>("expected");

    const QRect s(10, 10, 100, 50);
    QTest::newRow("left") << s << QPoint(-1, 0) << QRect(9, 10, 100, 50);
    QTest::newRow("up") << s << QPoint(0, -1) << QRect(10, 9, 100, 50);
    QTest::newRow("at the left edge does nothing") << QRect(0, 10, 100, 50) << QPoint(-1, 0) << QRect(0, 10, 100, 50);
    // 1030 + 50 = 1080, so the selection already ends on the last row, 1079.
    QTest::newRow("at the bottom edge does nothing") << QRect(0, 1030, 100, 50) << QPoint(0, 1) << QRect(0, 1030, 100, 50);
    // Ends on column 1918 before the step and on 1919, the last one, after it.
    QTest::newRow("up to the right edge") << QRect(1819, 0, 100, 50) << QPoint(1, 0) << QRect(1820, 0, 100, 50);
    QTest::newRow("at the right edge does nothing") << QRect(1820, 0, 100, 50) << QPoint(1, 0) << QRect(1820, 0, 100, 50);
    QTest::newRow("a null selection stays null") << QRect() << QPoint(1, 0) << QRect();
}

void SelectionGeometryTest::translate()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, step);
    QFETCH(QRect, expected);
    QCOMPARE(translatedSelection(selection, step.x(), step.y(), screen), expected);
}

void SelectionGeometryTest::handles()
{
    // The handles come in the order top left, top right, bottom left, bottom right. Those on the
    // right and at the bottom end at 398 and 298, one pixel short of the selection's last column
    // and row, while the others start right on its edge.
    const QRect s(QPoint(100, 200), QPoint(399, 299));
    const auto h = handleRects(s);
    QCOMPARE(h[0], QRect(QPoint(100, 200), QPoint(111, 211)));
    QCOMPARE(h[1], QRect(QPoint(387, 200), QPoint(398, 211)));
    QCOMPARE(h[2], QRect(QPoint(100, 287), QPoint(111, 298)));
    QCOMPARE(h[3], QRect(QPoint(387, 287), QPoint(398, 298)));
    for (const QRect &handle : h) {
        QCOMPARE(handle.size(), QSize(12, 12));
        QVERIFY(s.contains(handle));
    }
    // Without a selection there are still handles to loop over, but each is a null rectangle.
    for (const QRect &handle : handleRects(QRect())) {
        QVERIFY(handle.isNull());
    }
}

void SelectionGeometryTest::cornerAtPoint_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Corner>("expected");

    const QRect s(QPoint(10, 20), QPoint(30, 40));
    QTest::newRow("top-left") << s << QPoint(10, 20) << Corner::TopLeft;
    QTest::newRow("top-right") << s << QPoint(30, 20) << Corner::TopRight;
    QTest::newRow("bottom-left") << s << QPoint(10, 40) << Corner::BottomLeft;
    QTest::newRow("bottom-right") << s << QPoint(30, 40) << Corner::BottomRight;
    QTest::newRow("on an edge but no corner") << s << QPoint(10, 30) << Corner::None;
    // Column 10 is both the left and the right edge here, so the point matches both bottom corners
    // and the order of the checks decides.
    QTest::newRow("one pixel wide: the left corner wins") << QRect(10, 20, 1, 21) << QPoint(10, 40) << Corner::BottomLeft;
    QTest::newRow("one pixel high: the top corner wins") << QRect(10, 20, 21, 1) << QPoint(30, 20) << Corner::TopRight;
}

void SelectionGeometryTest::cornerAtPoint()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, point);
    QFETCH(Corner, expected);
    QCOMPARE(cornerAt(selection, point), expected);
    if (expected != Corner::None) {
        // The way back: the corner found must lead to the point it was found at. The last argument
        // lies outside the selection in each row, so a result equal to it would fail.
        QCOMPARE(cornerPoint(selection, expected, QPoint(-1, -1)), point);
    }
}

void SelectionGeometryTest::infoBox_data()
{
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QSize>("icon");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QRect>("expectedBox");
    QTest::addColumn<QPoint>("expectedTextTopLeft");

    // The position is the text's top left corner and the box adds 6 pixels on each side: 60 + 12 =
    // 72 wide, 14 + 12 = 26 high, starting at 100 - 6 = 94.
    QTest::newRow("text only: 6 pixels of margin") << QSize(60, 14) << QSize() << QPoint(100, 100) << QRect(94, 94, 72, 26) << QPoint(100, 100);
    // The width is 6 + 32 + 7 + 60 + 6 = 111. The icon is taller than the text and sets the
    // height, 32 + 12 = 44, and the text starts at 100 + 32 + 7 = 139.
    QTest::newRow("icon then a 7 pixel gap") << QSize(60, 28) << QSize(32, 32) << QPoint(100, 100) << QRect(94, 94, 111, 44) << QPoint(139, 100);
    // The box may end at (1914, 1074) at most, so it starts at 1914 - 72 + 1 = 1843 and 1074 - 26
    // + 1 = 1049. The text moves along with it.
    QTest::newRow("near the bottom-right corner pushed back inside the margin")
        << QSize(60, 14) << QSize() << QPoint(1900, 1070) << QRect(1843, 1049, 72, 26) << QPoint(1849, 1055);
    // Starts from the text position the row above ends with, so placing a box that was already
    // pushed back does not shift it again.
    QTest::newRow("touching the margin is pushed by nothing")
        << QSize(60, 14) << QSize() << QPoint(1849, 1055) << QRect(1843, 1049, 72, 26) << QPoint(1849, 1055);
    // Just the right and bottom are limited: the text stays at (0, 0) and the margin round it lies
    // off the screen.
    QTest::newRow("near the top-left corner is not pushed") << QSize(60, 14) << QSize() << QPoint(0, 0) << QRect(-6, -6, 72, 26) << QPoint(0, 0);
}

void SelectionGeometryTest::infoBox()
{
    QFETCH(QSize, text);
    QFETCH(QSize, icon);
    QFETCH(QPoint, pos);
    QFETCH(QRect, expectedBox);
    QFETCH(QPoint, expectedTextTopLeft);
    const InfoBoxGeometry g = infoBoxGeometry(text, icon, pos, sizeBoxBounds(screen.size()));
    QCOMPARE(g.box, expectedBox);
    QCOMPARE(g.text.topLeft(), expectedTextTopLeft);
    // A default QSize is -1 x -1, so the text's height wins when there is no icon.
    QCOMPARE(g.text.height(), std::max(text.height(), icon.height()));
    QCOMPARE(g.icon.topLeft(), expectedBox.topLeft() + QPoint(6, 6));
    // Leaves the last five columns and rows of the screen free.
    QVERIFY(g.box.right() <= 1914 && g.box.bottom() <= 1074);
}

// Works on points and rectangles alone, so it needs no GUI application.
QTEST_GUILESS_MAIN(SelectionGeometryTest)

#include "selectiongeometrytest.moc"
