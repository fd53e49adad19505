// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "numbereditem.h"
#include "itemtesthelpers.h"
#include "viewdriver.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QPen>
#include <QtMath>

#include <memory>

namespace
{
// rect() leaves out the pen width that boundingRect() would add. The cast result is used
// unchecked, so the shape item has to be an ellipse, which construction() verifies.
QRectF circleOf(const NumberedItem &item)
{
    return qgraphicsitem_cast<QGraphicsEllipseItem *>(item.shapeItem())->rect();
}

// The bounds come from the path itself, so neither the pen nor the shadow effect enlarges them.
QRectF inkOf(const NumberedItem &item)
{
    return item.textPathItem()->path().boundingRect();
}

// The square's diagonal is the circle's diameter, so its side is the diameter divided by the
// square root of 2: a circle 80 wide holds a square of about 56.57.
QRectF innerSquare(const QRectF &circle)
{
    const double side = std::sqrt(circle.width() * circle.width() * 0.5);
    return QRectF(circle.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

// The number fills the inscribed square with its larger dimension, up to the rounding of whole-pixel
// metrics, which grows with the factor a small font is scaled by.
void verifyFitted(const NumberedItem &item)
{
    const QRectF ink = inkOf(item);
    const QRectF square = innerSquare(circleOf(item));
    // For the default circle of 42.5 the side is about 30.05 and the slack about 2.4; for the
    // smallest of 25 the side is about 17.68 and the floor of 2 applies.
    const double slack = qMax(2.0, square.width() * 0.08);
    // A QVERIFY that fails in this helper returns from the helper only. The test is marked as
    // failed, but the caller carries on with its next line.
    QVERIFY(!ink.isEmpty());
    QVERIFY2(square.adjusted(-slack, -slack, slack, slack).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // The containment check limits the number from above and this one from below, so a number left
    // unscaled in a small font does not pass.
    const double larger = qMax(ink.width(), ink.height());
    QVERIFY2(larger > square.width() * 0.75, qPrintable(QString::number(larger)));
    QVERIFY(qAbs(ink.center().x() - square.center().x()) < 1.5);
    QVERIFY2(qAbs(ink.center().y() - square.center().y()) < 1.5, qPrintable(QString::number(ink.center().y() - square.center().y())));
}
}

// Checks an item that draws a number inside a circle. Values set before createShape() are only
// stored; that call places the circle and fits the number, and later changes redraw it. Most
// geometry tests compare the path's ink with the square inscribed in the circle, through
// verifyFitted(). Sizes are set through the "size" property with slider values from 1 to 9, which
// the item maps onto diameters from 25 to 80.
class NumberedItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void propertiesByName();
    void placedAtPress();
    void followsTheMouse();
    void growsFromTopLeft();
    void valuesBeforeCreationOnlyStored();
    void numbersFillTheSquare_data();
    void numbersFillTheSquare();
    void widerNumberGetsSmallerFont();
    void emptyNumberDrawsNothing();
    void numberText_data();
    void numberText();
    void copyKeepsEverything();
    void noHandlesWhenSelected();
    void render();
};

void NumberedItemTest::construction()
{
    NumberedItem item;
    QVERIFY(qgraphicsitem_cast<QGraphicsEllipseItem *>(item.shapeItem()));
    QVERIFY(!item.isDynamicShape());
    QVERIFY(!item.isCreated());
    QVERIFY(item.handles().isEmpty());
    QCOMPARE(item.number(), 0);
    QCOMPARE(item.font(), QFont());
    QCOMPARE(item.scale().value(), 42.5);
    // Until createShape() is called the circle has no geometry, although the diameter of 42.5 is
    // already set.
    QCOMPARE(circleOf(item), QRectF());

    QCOMPARE(item.textPathItem()->parentItem(), item.shapeItem());
    const QPen pen = item.textPathItem()->pen();
    QCOMPARE(pen.widthF(), 0.0);
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.joinStyle(), Qt::RoundJoin);

    auto *textShadow = qobject_cast<QGraphicsDropShadowEffect *>(item.textPathItem()->graphicsEffect());
    QVERIFY(textShadow);
    QCOMPARE(textShadow->color(), QColor(63, 63, 63, 190));
    QCOMPARE(textShadow->blurRadius(), 7.0);
    QCOMPARE(textShadow->offset(), QPointF(3, 3));
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(item.shapeItem()->graphicsEffect());
    QCOMPARE(shadow->offset(), QPointF(3, 3));
}

void NumberedItemTest::propertiesByName()
{
    NumberedItem item;
    QList<int> types;
    // The order counts: a meta-object lists inherited properties before a class's own, so a
    // property that is moved or inserted changes this list.
    QCOMPARE(ItemTest::editableProperties(item, &types), QByteArrayList({"color", "size", "font", "number"}));
    QCOMPARE(types, QList<int>({QMetaType::QColor, qMetaTypeId<Scale>(), QMetaType::QFont, QMetaType::Int}));

    QVERIFY(item.setProperty("number", 7));
    QCOMPARE(item.property("number").toInt(), 7);
    QVERIFY(item.setProperty("color", QColor(Qt::darkGreen)));
    QCOMPARE(item.property("color").value<QColor>(), QColor(Qt::darkGreen));
    QCOMPARE(item.shapeItem()->pen().color(), QColor(Qt::darkGreen));
    QCOMPARE(item.shapeItem()->pen().widthF(), 1.0);

    const Scale size = item.property("size").value<Scale>();
    QCOMPARE(size.min(), 25.0);
    QCOMPARE(size.max(), 80.0);
    QCOMPARE(size.pivot(), 52.5);
    // The default of 42.5 lies 17.5 above the minimum, and the minimum lies 27.5 below the pivot.
    // On a slider from 1 to 9 with pivot 5 that is 17.5 / 27.5 of the 4 steps below the pivot,
    // about 3.55.
    QCOMPARE(size.value(1, 9, 5), 1.0 + 17.5 * 4.0 / 27.5);

    // Creation by class name relies on this call, so the constructor has to stay invokable.
    std::unique_ptr<QObject> made(NumberedItem::staticMetaObject.newInstance());
    QVERIFY(qobject_cast<NumberedItem *>(made.get()));
}

void NumberedItemTest::placedAtPress()
{
    NumberedItem item;
    item.setColor(Qt::red);
    item.setProperty("size", ItemTest::sliderSize(5));
    item.setNumber(1);
    // A second point of (0, 0) stands for a press without a move, and the circle is centred on the
    // first point.
    item.createShape(QPointF(200, 100), QPointF(0, 0));
    QVERIFY(item.isCreated());
    // Slider position 5 is the pivot and gives a diameter of 52.5. Half of it, 26.25, taken from
    // (200, 100) gives the corner (173.75, 73.75).
    QCOMPARE(circleOf(item), QRectF(173.75, 73.75, 52.5, 52.5));
    QCOMPARE(innerSquare(circleOf(item)).width(), std::sqrt(52.5 * 52.5 * 0.5));
    QVERIFY(qAbs(innerSquare(circleOf(item)).width() - 37.12) < 0.01);
    verifyFitted(item);
}

void NumberedItemTest::followsTheMouse()
{
    NumberedItem item;
    item.setNumber(4);
    item.createShape(QPointF(200, 100), QPointF(0, 0));
    // Once the second point is not null it becomes the centre, and the first no longer matters.
    item.createShape(QPointF(0, 0), QPointF(300, 250));
    QCOMPARE(circleOf(item).center(), QPointF(300, 250));
    QCOMPARE(circleOf(item).size(), QSizeF(42.5, 42.5));
    verifyFitted(item);
}

void NumberedItemTest::growsFromTopLeft()
{
    NumberedItem item;
    item.setProperty("size", ItemTest::sliderSize(5));
    item.setNumber(2);
    item.createShape(QPointF(200, 100), QPointF(0, 0));
    const QRectF before = circleOf(item);

    // Position 9 is the maximum of 80. The top-left corner stays where it is, so the centre moves
    // by half the growth: (80 - 52.5) / 2 = 13.75 on each axis.
    item.setProperty("size", ItemTest::sliderSize(9));
    const QRectF after = circleOf(item);
    QCOMPARE(after.size(), QSizeF(80, 80));
    QCOMPARE(after.topLeft(), before.topLeft());
    QCOMPARE(after.center() - before.center(), QPointF(13.75, 13.75));
    QCOMPARE(item.scale().value(), 80.0);
    verifyFitted(item);
}

void NumberedItemTest::valuesBeforeCreationOnlyStored()
{
    NumberedItem item;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(30);
    item.setColor(QColor(0, 0, 200));
    // Position 7 lies halfway between the pivot at 5 and the end at 9, so the diameter is 52.5 +
    // 27.5 / 2 = 66.25.
    item.setProperty("size", ItemTest::sliderSize(7));
    item.setFont(font);
    item.setNumber(5);
    QVERIFY(item.textPathItem()->path().isEmpty());
    QCOMPARE(circleOf(item), QRectF());

    item.createShape(QPointF(100, 100), QPointF(0, 0));
    QCOMPARE(circleOf(item).size(), QSizeF(66.25, 66.25));
    QCOMPARE(item.color(), QColor(0, 0, 200));
    // The item gives back the font as it was set, at 30 points, and not the scaled one it draws
    // with.
    QCOMPARE(item.font(), font);
    verifyFitted(item);
}

// The rows make the fit scale both up and down: 6 points into the largest circle, 90 points into
// the smallest. A font set in pixels reports a point size of -1, so scaling by point size alone
// would break its row. The minus sign counts as part of the number's width.
void NumberedItemTest::numbersFillTheSquare_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("slider");

    QFont tiny;
    tiny.setPointSize(6);
    QFont huge;
    huge.setPointSize(90);
    QFont pixels;
    pixels.setPixelSize(9);
    QTest::newRow("1 in the default font") << 1 << QFont() << 5.0;
    QTest::newRow("10 in the default font") << 10 << QFont() << 5.0;
    QTest::newRow("8 from a tiny font") << 8 << tiny << 9.0;
    QTest::newRow("42 from a huge font") << 42 << huge << 1.0;
    QTest::newRow("123 from a pixel-sized font") << 123 << pixels << 7.0;
    QTest::newRow("negative number") << -3 << QFont() << 5.0;
}

void NumberedItemTest::numbersFillTheSquare()
{
    QFETCH(int, number);
    QFETCH(QFont, font);
    QFETCH(double, slider);
    NumberedItem item;
    item.setFont(font);
    item.setProperty("size", ItemTest::sliderSize(slider));
    item.setNumber(number);
    item.createShape(QPointF(150, 150), QPointF(0, 0));
    verifyFitted(item);
    // Fitting must not write the scaled size back to the font; otherwise each redraw would start
    // from the result of the last one.
    QCOMPARE(item.font(), font);
}

void NumberedItemTest::widerNumberGetsSmallerFont()
{
    NumberedItem one;
    one.setNumber(1);
    one.createShape(QPointF(100, 100), QPointF(0, 0));
    NumberedItem ten;
    ten.setNumber(10);
    ten.createShape(QPointF(100, 100), QPointF(0, 0));

    // "1" is fitted by its height, "10" by its width, so "10" is drawn smaller.
    QVERIFY(inkOf(one).height() > inkOf(one).width());
    QVERIFY(inkOf(ten).width() > inkOf(ten).height());
    QVERIFY(inkOf(ten).height() < inkOf(one).height() * 0.9);

    // Changing the number redraws at once.
    one.setNumber(10);
    // Both items have the same circle and font, so after the change their ink has to match
    // exactly, with nothing left over from the fit for "1".
    QCOMPARE(inkOf(one), inkOf(ten));
}

void NumberedItemTest::emptyNumberDrawsNothing()
{
    NumberedItem item;
    item.setColor(Qt::red);
    item.createShape(QPointF(100, 100), QPointF(0, 0));
    // The number was never set. number() reads 0 in this state, but no digit is drawn; calling
    // setNumber(0) does draw one, as the "zero" row of numberText() shows.
    QVERIFY(item.textPathItem()->path().isEmpty());
    QCOMPARE(item.number(), 0);
    // Empty text has no extent to divide by, so the factor is a neutral 1.
    QCOMPARE(item.fontScaleFactor(QString(), QFont(), QRectF(0, 0, 30, 30)), 1.0f);
    // Both changes come after creation, when values redraw the item at once, and they must not
    // make a 0 appear.
    item.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    item.setProperty("size", ItemTest::sliderSize(2));
    QVERIFY(item.textPathItem()->path().isEmpty());
}

void NumberedItemTest::numberText_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("zero") << 0;
    QTest::newRow("one digit") << 7;
    QTest::newRow("several digits") << 2026;
    QTest::newRow("negative") << -12;
}

void NumberedItemTest::numberText()
{
    QFETCH(int, number);
    NumberedItem item;
    item.setNumber(number);
    QCOMPARE(item.number(), number);
    item.createShape(QPointF(60, 60), QPointF(0, 0));
    QVERIFY(!item.textPathItem()->path().isEmpty());
}

void NumberedItemTest::copyKeepsEverything()
{
    QGraphicsScene scene;
    auto *source = new NumberedItem;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    source->setColor(QColor(120, 0, 160));
    source->setProperty("size", ItemTest::sliderSize(8));
    source->setFont(font);
    source->setNumber(3);
    source->createShape(QPointF(200, 120), QPointF(0, 0));
    scene.addItem(source);
    // Moving the source changes its position and leaves its circle's rectangle as it was, so the
    // copy has to take both into account.
    source->moveBy(25, -10);

    std::unique_ptr<VistrelGraphicsItem> copied(source->copy());
    // The cast only gives typed access; copied still owns the item.
    auto *copy = qobject_cast<NumberedItem *>(copied.get());
    QVERIFY(copy);
    QVERIFY(!copy->scene());
    QVERIFY(copy->isCreated());
    QCOMPARE(copy->number(), 3);
    QCOMPARE(copy->color(), QColor(120, 0, 160));
    QCOMPARE(copy->font(), font);
    QCOMPARE(copy->scale(), source->scale());
    QCOMPARE(copy->pos(), QPointF(0, 0));
    // The source's offset goes into the copy's geometry: (200, 120) plus (25, -10) is (225, 110),
    // while the copy's own position is (0, 0).
    QCOMPARE(circleOf(*copy).center(), QPointF(225, 110));
    QCOMPARE(circleOf(*copy).size(), circleOf(*source).size());
    QCOMPARE(inkOf(*copy), inkOf(*source).translated(25, -10));
}

void NumberedItemTest::noHandlesWhenSelected()
{
    ViewDriver driver;
    auto *item = new NumberedItem;
    item->setColor(Qt::red);
    item->setNumber(1);
    item->createShape(QPointF(200, 200), QPointF(0, 0));
    driver.scene.addItem(item);
    // The item already has child items of its own, so the test compares counts before and after
    // and does not expect zero.
    const int children = item->childItems().size();
    QVERIFY(driver.show());
    // This is 10 above the centre, inside the radius of 21.25.
    driver.input.click(QPointF(200, 190));
    QVERIFY(item->isSelected());
    QCOMPARE(item->childItems().size(), children);
    QVERIFY(item->handles().isEmpty());
}

void NumberedItemTest::render()
{
    QGraphicsScene scene;
    auto *item = new NumberedItem;
    item->setColor(QColor(200, 0, 0));
    item->setProperty("size", ItemTest::sliderSize(9));
    item->setNumber(1);
    item->createShape(QPointF(100, 100), QPointF(0, 0));
    scene.addItem(item);

    const QColor background(0, 90, 0);
    // The item stays at position (0, 0) and the scene is rendered one unit per pixel, so item
    // coordinates serve directly as pixel coordinates below.
    const QImage image = ItemTest::render(scene, QSize(200, 200), background);
    // Inside the circle, left and right of the number.
    QCOMPARE(image.pixelColor(70, 100), QColor(200, 0, 0));
    // The circle has a radius of 40 around (100, 100), and the number's square reaches about 28.3
    // from the centre. Points 30 to either side therefore miss the number but still hit the fill.
    // The corner point (64, 64) is about 51 away, outside the circle though inside its bounding
    // box.
    QCOMPARE(image.pixelColor(130, 85), QColor(200, 0, 0));
    // Outside the circle.
    QCOMPARE(image.pixelColor(64, 64), background);
    QCOMPARE(image.pixelColor(20, 180), background);

    // The number is white ink inside the square.
    const QRect ink = inkOf(*item).toAlignedRect();
    int white = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            // Only pure white counts. Antialiased pixels along the digit's edges are blends and
            // are left out.
            white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        }
    }
    // An eighth of the ink's bounds is a low bar that a thin "1" has to clear in whatever font is
    // the default.
    QVERIFY2(white > ink.width() * ink.height() / 8, qPrintable(QString::number(white)));
}

QTEST_MAIN(NumberedItemTest)

#include "numbereditemtest.moc"
