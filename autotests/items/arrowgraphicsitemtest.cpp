// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "arrowgraphicsitem.h"
#include "arrowgeometry.h"
#include "handlegraphicsitem.h"
#include "itemtesthelpers.h"
#include "viewdriver.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QPen>

#include <memory>

namespace
{
// Null when the shape item is not a path item, since qgraphicsitem_cast goes by the item's type().
// construction() checks for that, and the other tests dereference the result relying on it.
QGraphicsPathItem *pathOf(const ArrowGraphicsItem &arrow)
{
    return qgraphicsitem_cast<QGraphicsPathItem *>(arrow.shapeItem());
}

// The span across the barbs: the outline's extent across the arrow.
double barbSpan(const QPainterPath &outline)
{
    // The path is kept in the arrow's own frame, with the shaft along x, so the height of its
    // bounds measures the head whichever way the arrow points in the scene.
    return outline.boundingRect().height();
}

// QVERIFY2 returns from this helper only: a mismatch is recorded as a failure, but the calling
// test runs on. The tolerance is needed because scene positions pass through the sine and cosine
// of the rotation, which leave rounding errors.
void comparePoints(const QPointF &actual, const QPointF &expected)
{
    QVERIFY2(QLineF(actual, expected).length() < 1e-9,
             qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)").arg(actual.x()).arg(actual.y()).arg(expected.x()).arg(expected.y())));
}
}

// Checks the arrow at two levels: ArrowGeometry's angle and outline are called directly with a
// tail, a head and a size, and ArrowGraphicsItem is checked for placing such an outline with its
// origin on the head. The drag tests need a shown view, because they go through mouse input and
// visible handles; render() needs only a scene.
class ArrowGraphicsItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void placement_data();
    void placement();
    void outlineCoversHeadAndShaft_data();
    void outlineCoversHeadAndShaft();
    void barbSize_data();
    void barbSize();
    void sizeThroughSliderRange_data();
    void sizeThroughSliderRange();
    void sizeBeforeCreationIsStored();
    void sameSizeKeepsPath();
    void color();
    void propertiesByName();
    void copyOfRotatedArrow();
    void dragHead();
    void dragTail();
    void render();
};

void ArrowGraphicsItemTest::construction()
{
    ArrowGraphicsItem arrow;
    QVERIFY(pathOf(arrow));
    QVERIFY(pathOf(arrow)->path().isEmpty());
    // The list comparison fixes the order as well: the head's handle comes first, the tail's
    // second.
    QCOMPARE(arrow.handles(), QList<HandleGraphicsItem *>({arrow.headHandle(), arrow.tailHandle()}));
    for (const HandleGraphicsItem *handle : arrow.handles()) {
        QCOMPARE(handle->parentItem(), arrow.shapeItem());
        QVERIFY(!handle->isVisible());
    }
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(arrow.shapeItem()->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->offset(), QPointF(3, 3));
}

void ArrowGraphicsItemTest::placement_data()
{
    QTest::addColumn<QPointF>("tail");
    QTest::addColumn<QPointF>("head");
    QTest::addColumn<double>("rotation");

    // The expected rotation is the counterclockwise angle QLineF reports, negated. With y growing
    // downwards, the line from (0, 0) to (10, 10) has the angle 315, hence -315, which turns the
    // item just as +45 would. The comparison is on the number, so an equivalent angle such as 45
    // fails.
    QTest::newRow("down and right") << QPointF(0, 0) << QPointF(10, 10) << -315.0;
    QTest::newRow("up and right") << QPointF(0, 0) << QPointF(10, -10) << -45.0;
    QTest::newRow("left") << QPointF(10, 0) << QPointF(0, 0) << -180.0;
    QTest::newRow("right") << QPointF(0, 0) << QPointF(10, 0) << 0.0;
    QTest::newRow("straight down") << QPointF(50, 50) << QPointF(50, 90) << -270.0;
    // Without a direction the rotation has to fall back to 0.
    QTest::newRow("tail on the head") << QPointF(30, 40) << QPointF(30, 40) << 0.0;
}

void ArrowGraphicsItemTest::placement()
{
    QFETCH(QPointF, tail);
    QFETCH(QPointF, head);
    QFETCH(double, rotation);

    QCOMPARE(ArrowGeometry::angle(tail, head), rotation);

    ArrowGraphicsItem arrow;
    arrow.createShape(tail, head);
    QVERIFY(arrow.isCreated());
    QCOMPARE(arrow.pos(), head);
    QCOMPARE(arrow.rotation(), rotation);
    QCOMPARE(arrow.headHandle()->pos(), QPointF(0, 0));
    // The tail handle's own position is in the rotated frame, so only its scene position can be
    // compared with the tail that was passed in.
    comparePoints(arrow.tailHandle()->scenePos(), tail);
    comparePoints(arrow.headHandle()->scenePos(), head);
    // The tip of the outline is on the head: just behind it the arrow is drawn, just beyond it not.
    const QLineF shaft(tail, head);
    // A step of 0.3 along the arrow's direction, for example about (0.21, 0.21) for the arrow down
    // and right. When tail and head coincide the length is 0 and cannot be divided by, so the step
    // follows the x axis, which matches the rotation of 0.
    const QPointF forward = 0.3 * (shaft.length() > 0 ? (head - tail) / shaft.length() : QPointF(1, 0));
    QVERIFY(pathOf(arrow)->path().contains(arrow.mapFromScene(head - forward)));
    QVERIFY(!pathOf(arrow)->path().contains(arrow.mapFromScene(head + forward)));
}

void ArrowGraphicsItemTest::outlineCoversHeadAndShaft_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");

    // An arrow 100 long in its own frame: the tip at the origin, the tail at (-100, 0).
    QTest::newRow("just behind the tip") << 1.0 << QPointF(-0.5, 0) << true;
    QTest::newRow("just before the tip") << 1.0 << QPointF(0.5, 0) << false;
    // At x = -10 the front edge lies between 4.8 and 5.2, which fits a line from the tip to a barb
    // at (-20, 10), where it would be at 5. The points near the barbs' ends below test the same
    // line on both sides of the axis.
    QTest::newRow("inside the head's front edge") << 1.0 << QPointF(-10, 4.8) << true;
    QTest::newRow("outside the head's front edge") << 1.0 << QPointF(-10, 5.2) << false;
    QTest::newRow("in the lower barb's end") << 1.0 << QPointF(-19.5, 9.6) << true;
    QTest::newRow("past the lower barb") << 1.0 << QPointF(-20.5, 10.2) << false;
    QTest::newRow("in the upper barb's end") << 1.0 << QPointF(-19.5, -9.6) << true;
    QTest::newRow("past the upper barb") << 1.0 << QPointF(-20.5, -10.2) << false;
    QTest::newRow("before the barb's back edge") << 1.0 << QPointF(-18.5, 6) << true;
    // The back edge slants forward from the barb to the shaft: at y = 6 it is crossed between x =
    // -18.5 and x = -19.2, ahead of the barb's end at about -20. A head closed by a straight back
    // edge would contain this point.
    QTest::newRow("between the barb and the shaft") << 1.0 << QPointF(-19.2, 6) << false;
    QTest::newRow("where the shaft meets the notch") << 1.0 << QPointF(-17.5, 0) << true;
    QTest::newRow("in the shaft's middle") << 1.0 << QPointF(-54.82, 1.5) << true;
    QTest::newRow("beside the shaft's middle") << 1.0 << QPointF(-54.82, 1.85) << false;
    QTest::newRow("in the shaft near the tail") << 1.0 << QPointF(-99, 0) << true;
    QTest::newRow("past the shaft's end") << 1.0 << QPointF(-101.5, 0) << false;
    QTest::newRow("size 2: in the lower barb's end") << 2.0 << QPointF(-39, 19.2) << true;
    QTest::newRow("size 2: past the lower barb") << 2.0 << QPointF(-41, 20.4) << false;
    // Twice the point (-19.2, 6) used for size 1: the notch behind the head scales with the size.
    QTest::newRow("size 2: between the barb and the shaft") << 2.0 << QPointF(-38.4, 12) << false;
    // The shaft's curvature does not grow with the size.
    QTest::newRow("size 2: in the shaft's middle") << 2.0 << QPointF(-59.39, 2.6) << true;
    // Doubling the size 1 limits of 1.5 and 1.85 would put the half width between 3.0 and 3.7. It
    // has to lie between 2.6 and 3.0 instead, so the shaft grows by less than the head does.
    QTest::newRow("size 2: beside the shaft's middle") << 2.0 << QPointF(-59.39, 3.0) << false;
}

void ArrowGraphicsItemTest::outlineCoversHeadAndShaft()
{
    QFETCH(double, size);
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const QPainterPath outline = ArrowGeometry::outline(QPointF(0, 0), QPointF(100, 0), size);
    QCOMPARE(outline.contains(point), inside);
    // The shaft ends one unit beyond the tail.
    QCOMPARE(outline.boundingRect().left(), -101.0);
}

void ArrowGraphicsItemTest::barbSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("span");

    QTest::newRow("size 1") << 1.0 << 100.0 << 20.0;
    QTest::newRow("size 2") << 2.0 << 100.0 << 40.0;
    QTest::newRow("size 2 at exactly 52") << 2.0 << 52.0 << 40.0;
    // Short arrows get a smaller head. 26 is half of 52, and 21.5 is halfway between 3 and the
    // full span of 40, so the span shrinks evenly with the length. Likewise 11.5, in the next row,
    // is halfway between 3 and 20.
    QTest::newRow("size 2 shorter than 52") << 2.0 << 26.0 << 21.5;
    QTest::newRow("size 1 of length 16") << 1.0 << 16.0 << 11.5;
    // Even without any length the outline keeps a span of 3 and does not collapse to nothing.
    QTest::newRow("zero length") << 1.0 << 0.0 << 3.0;
}

void ArrowGraphicsItemTest::barbSize()
{
    QFETCH(double, size);
    QFETCH(double, length);
    QFETCH(double, span);
    // (0.6, -0.8) is a unit vector, so the distance between the two points is the row's length.
    // The slanted direction also shows that the span does not depend on where the arrow points.
    QCOMPARE(barbSpan(ArrowGeometry::outline(QPointF(10, 10), QPointF(10 + length * 0.6, 10 - length * 0.8), size)), span);
}

void ArrowGraphicsItemTest::sizeThroughSliderRange_data()
{
    QTest::addColumn<double>("slider");
    QTest::addColumn<double>("size");
    QTest::newRow("slider 1") << 1.0 << 0.625;
    // The slider's two halves are mapped separately around the middle: 1 to 5 covers 0.625 to 1,
    // and 5 to 9 covers 1 to 2. So 3 gives 0.625 + 0.375 / 2 = 0.8125, while 7 gives 1.5.
    QTest::newRow("slider 3") << 3.0 << 0.8125;
    QTest::newRow("slider 5") << 5.0 << 1.0;
    QTest::newRow("slider 7") << 7.0 << 1.5;
    QTest::newRow("slider 9") << 9.0 << 2.0;
}

void ArrowGraphicsItemTest::sizeThroughSliderRange()
{
    QFETCH(double, slider);
    QFETCH(double, size);
    ArrowGraphicsItem arrow;
    arrow.setProperty("size", ItemTest::sliderSize(slider));
    const Scale scale = arrow.property("size").value<Scale>();
    QCOMPARE(scale.min(), 0.625);
    QCOMPARE(scale.max(), 2.0);
    QCOMPARE(scale.pivot(), 1.0);
    QCOMPARE(scale.value(), size);
    // The way back: the stored scale is mapped onto a range of 1 to 9 with its pivot at 5 and must
    // return the slider position it came from.
    QCOMPARE(scale.value(1, 9, 5), slider);
}

void ArrowGraphicsItemTest::sizeBeforeCreationIsStored()
{
    ArrowGraphicsItem arrow;
    arrow.setProperty("size", ItemTest::sliderSize(9));
    QVERIFY(pathOf(arrow)->path().isEmpty());
    QVERIFY(!arrow.isCreated());

    arrow.createShape(QPointF(0, 100), QPointF(200, 100));
    // Slider 9 stands for size 2, and a length of 200 is well above the 52 at which a head of that
    // size starts to shrink, so the full span of 40 is expected.
    QCOMPARE(barbSpan(pathOf(arrow)->path()), 40.0);

    // Later sizes rebuild at once, in place.
    arrow.setProperty("size", ItemTest::sliderSize(5));
    QCOMPARE(barbSpan(pathOf(arrow)->path()), 20.0);
    QCOMPARE(arrow.pos(), QPointF(200, 100));
    QCOMPARE(arrow.rotation(), 0.0);
}

void ArrowGraphicsItemTest::sameSizeKeepsPath()
{
    ArrowGraphicsItem arrow;
    arrow.createShape(QPointF(0, 0), QPointF(100, 50));
    QPainterPath marker;
    marker.addEllipse(QRectF(0, 0, 3, 3));
    // The marker stands in for the real outline. Any rebuild would overwrite it, so finding it
    // unchanged proves that no rebuild took place.
    pathOf(arrow)->setPath(marker);

    arrow.setScale(arrow.scale());
    QCOMPARE(pathOf(arrow)->path(), marker);
    // Slider 5 is size 1, which the arrow already has by default, so setting it must not count as
    // a change. Slider 6 below is one.
    arrow.setProperty("size", ItemTest::sliderSize(5));
    QCOMPARE(pathOf(arrow)->path(), marker);
    arrow.setProperty("size", ItemTest::sliderSize(6));
    QVERIFY(pathOf(arrow)->path() != marker);
}

void ArrowGraphicsItemTest::color()
{
    ArrowGraphicsItem arrow;
    arrow.setProperty("size", ItemTest::sliderSize(7));
    arrow.setColor(QColor(1, 2, 3));
    const QPen pen = arrow.shapeItem()->pen();
    QCOMPARE(pen.color(), QColor(1, 2, 3));
    // The pen stays 1 wide although the size is 1.5: for an arrow the size goes into the outline,
    // not into the line width.
    QCOMPARE(pen.widthF(), 1.0);
    QCOMPARE(pen.style(), Qt::SolidLine);
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.joinStyle(), Qt::RoundJoin);
    QCOMPARE(arrow.shapeItem()->brush().color(), QColor(1, 2, 3));
    QCOMPARE(arrow.shapeItem()->brush().style(), Qt::SolidPattern);
    QCOMPARE(arrow.color(), QColor(1, 2, 3));
    QCOMPARE(arrow.scale().value(), 1.5);
}

void ArrowGraphicsItemTest::propertiesByName()
{
    ArrowGraphicsItem arrow;
    QList<int> types;
    QCOMPARE(ItemTest::editableProperties(arrow, &types), QByteArrayList({"color", "size"}));
    QCOMPARE(types, QList<int>({QMetaType::QColor, qMetaTypeId<Scale>()}));
    QVERIFY(arrow.setProperty("color", QColor(Qt::cyan)));
    QCOMPARE(arrow.property("color").value<QColor>(), QColor(Qt::cyan));

    // newInstance() works only with an invokable constructor and returns null otherwise, which the
    // cast below passes on to QVERIFY.
    std::unique_ptr<QObject> made(ArrowGraphicsItem::staticMetaObject.newInstance());
    QVERIFY(qobject_cast<ArrowGraphicsItem *>(made.get()));
}

void ArrowGraphicsItemTest::copyOfRotatedArrow()
{
    QGraphicsScene scene;
    auto *source = new ArrowGraphicsItem;
    source->setColor(QColor(250, 120, 0));
    source->setProperty("size", ItemTest::sliderSize(8));
    source->createShape(QPointF(300, 40), QPointF(120, 210));
    scene.addItem(source);
    // Moves the source after its creation, so the copy has to take over the current position and
    // not the points given to createShape. The tail goes from (300, 40) to (285, 65), which the
    // last check expects.
    source->moveBy(-15, 25);

    // The copy belongs to no scene, so the test has to delete it; the source is deleted by the
    // scene.
    std::unique_ptr<VistrelGraphicsItem> copied(source->copy());
    auto *copy = qobject_cast<ArrowGraphicsItem *>(copied.get());
    QVERIFY(copy);
    QVERIFY(!copy->scene());
    QVERIFY(copy->isCreated());
    QCOMPARE(copy->pos(), source->pos());
    QCOMPARE(copy->rotation(), source->rotation());
    QCOMPARE(copy->color(), source->color());
    QCOMPARE(copy->scale(), source->scale());
    QVERIFY(pathOf(*copy)->path() == pathOf(*source)->path());
    comparePoints(copy->tailHandle()->scenePos(), QPointF(285, 65));
}

void ArrowGraphicsItemTest::dragHead()
{
    ViewDriver driver;
    auto *arrow = new ArrowGraphicsItem;
    arrow->setColor(Qt::red);
    arrow->createShape(QPointF(100, 100), QPointF(300, 100));
    driver.scene.addItem(arrow);
    QVERIFY(driver.show());
    // The handles are hidden until the arrow is selected, so the drag would not find one without
    // this.
    arrow->setSelected(true);
    QVERIFY(arrow->headHandle()->isVisible());

    driver.input.drag(QPointF(300, 100), QPointF(300, 300));
    // The drop point is compared as snapped() returns it, not as the nominal scene point.
    const QPointF head = driver.input.snapped(QPointF(300, 300));
    comparePoints(arrow->pos(), head);
    QCOMPARE(arrow->rotation(), ArrowGeometry::angle(QPointF(100, 100), head));
    // The item's origin is on the head, so dragging the head moves and turns the whole item. The
    // tail's local position has to be recalculated for it to stay where it was in the scene.
    comparePoints(arrow->tailHandle()->scenePos(), QPointF(100, 100));
    QCOMPARE(arrow->headHandle()->pos(), QPointF(0, 0));
    QVERIFY(arrow->isSelected());
}

void ArrowGraphicsItemTest::dragTail()
{
    ViewDriver driver;
    auto *arrow = new ArrowGraphicsItem;
    arrow->setColor(Qt::red);
    arrow->createShape(QPointF(100, 100), QPointF(300, 200));
    driver.scene.addItem(arrow);
    QVERIFY(driver.show());
    arrow->setSelected(true);

    driver.input.drag(QPointF(100, 100), QPointF(500, 200));
    const QPointF tail = driver.input.snapped(QPointF(500, 200));
    QCOMPARE(arrow->pos(), QPointF(300, 200));
    // The tail is dragged past the head to its right, so the arrow now points left.
    QCOMPARE(arrow->rotation(), -180.0);
    comparePoints(arrow->tailHandle()->scenePos(), tail);
    comparePoints(arrow->headHandle()->scenePos(), QPointF(300, 200));
    // The outline reaches from the head to one unit beyond the new tail.
    QCOMPARE(pathOf(*arrow)->path().boundingRect().width(), 201.0);
}

void ArrowGraphicsItemTest::render()
{
    QGraphicsScene scene;
    auto *arrow = new ArrowGraphicsItem;
    arrow->setColor(QColor(0, 200, 200));
    arrow->createShape(QPointF(40, 100), QPointF(240, 100));
    scene.addItem(arrow);

    const QColor background(90, 0, 90);
    const QImage image = ItemTest::render(scene, QSize(300, 200), background);
    const QColor cyan(0, 200, 200);
    QCOMPARE(image.pixelColor(230, 100), cyan);
    // 18 behind the tip and 7 off the axis: inside the front edge, which is 9 away from the axis
    // there, and too far out to belong to the shaft. Together with the next sample it shows both
    // barbs.
    QCOMPARE(image.pixelColor(222, 93), cyan);
    QCOMPARE(image.pixelColor(222, 107), cyan);
    QCOMPARE(image.pixelColor(140, 100), cyan);
    // Taken above the shaft, because the shadow is shifted by (3, 3), down and to the right.
    QCOMPARE(image.pixelColor(140, 90), background);
    QCOMPARE(image.pixelColor(250, 100), background);
    QCOMPARE(image.pixelColor(20, 100), background);
    QCOMPARE(image.pixelColor(140, 20), background);
}

QTEST_MAIN(ArrowGraphicsItemTest)

#include "arrowgraphicsitemtest.moc"
