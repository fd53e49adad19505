// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "boxgraphicsitem.h"
#include "ellipsegraphicsitem.h"
#include "handlegraphicsitem.h"
#include "itemtesthelpers.h"
#include "viewdriver.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QPen>

#include <memory>

namespace
{
// Tests the box and ellipse items through their common base: creating them from two points, pen
// colour and width, properties by name, copying, corner drags and rendering. Data rows carry a
// class name which makeItem() turns into an item, with a box for any name but the ellipse's, so
// one test body serves both kinds. handlePositions() and corners() give lists in the same order,
// which lets the tests compare handles with a rectangle directly. Most tests work on an item alone
// or in a plain scene; cornerDrags() drives a shown view with mouse input.
std::unique_ptr<AbstractGraphicsRectItem> makeItem(const QByteArray &className)
{
    if (className == "EllipseGraphicsItem") {
        return std::make_unique<EllipseGraphicsItem>();
    }
    return std::make_unique<BoxGraphicsItem>();
}

// The positions are relative to the handles' parent, the shape item, and are compared with the
// item's rect(). They are not scene positions, so moving the item leaves them as they are.
QList<QPointF> handlePositions(const VistrelGraphicsItem &item)
{
    QList<QPointF> positions;
    for (const HandleGraphicsItem *handle : item.handles()) {
        positions.append(handle->pos());
    }
    return positions;
}

// The order is that of the item's handles, and cornerDrags_data() counts on it: 0 is top left, 1
// top right, 2 bottom left and 3 bottom right.
QList<QPointF> corners(const QRectF &rect)
{
    return {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
}
}

// There are no shared fields: every test makes its own item, so the tests do not depend on their
// order.
class AbstractGraphicsRectItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction_data();
    void construction();
    void createShape_data();
    void createShape();
    void degenerateDragKeepsLastRectangle();
    void colorResetsWidth();
    void sizeThroughSliderRange_data();
    void sizeThroughSliderRange();
    void propertiesByName_data();
    void propertiesByName();
    void copyOfMovedItem_data();
    void copyOfMovedItem();
    void cornerDrags_data();
    void cornerDrags();
    void render_data();
    void render();
};

// Also supplies the rows of propertiesByName() and copyOfMovedItem(), so a class added here runs
// through those tests too.
void AbstractGraphicsRectItemTest::construction_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("box") << QByteArray("BoxGraphicsItem");
    QTest::newRow("ellipse") << QByteArray("EllipseGraphicsItem");
}

void AbstractGraphicsRectItemTest::construction()
{
    QFETCH(QByteArray, className);
    const auto item = makeItem(className);
    // Guards the rows themselves, as makeItem() would quietly give a box for a misspelt name.
    QCOMPARE(QByteArray(item->metaObject()->className()), className);
    if (className == "BoxGraphicsItem") {
        QVERIFY(qgraphicsitem_cast<QGraphicsRectItem *>(item->shapeItem()));
    } else {
        QVERIFY(qgraphicsitem_cast<QGraphicsEllipseItem *>(item->shapeItem()));
    }
    QVERIFY(!item->isCreated());
    QVERIFY(item->isDynamicShape());
    // The colour stays invalid until setColor() is called, so a new item can be told from one that
    // was given a colour.
    QVERIFY(!item->color().isValid());
    QCOMPARE(item->handles().size(), 4);
    for (const HandleGraphicsItem *handle : item->handles()) {
        // As children of the shape item the handles move along with it.
        QCOMPARE(handle->parentItem(), item->shapeItem());
        QVERIFY(!handle->isVisible());
    }
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(item->shapeItem()->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->offset(), QPointF(3, 3));

    // Invokable without arguments, as the factory and copy() make them.
    std::unique_ptr<QObject> made(item->metaObject()->newInstance());
    QVERIFY(made);
    // Comparing the meta objects demands exactly the same class; a cast would also accept a
    // derived one.
    QCOMPARE(made->metaObject(), item->metaObject());
}

void AbstractGraphicsRectItemTest::createShape_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QRectF>("expected");

    // All four drag directions between these corners must give the same rectangle with positive
    // width and height, whichever corner comes first.
    const QRectF square(40, 20, 60, 60);
    for (const QByteArray &className : {QByteArray("BoxGraphicsItem"), QByteArray("EllipseGraphicsItem")}) {
        const QByteArray kind = className == "BoxGraphicsItem" ? "box" : "ellipse";
        QTest::addRow("%s dragged up and left", kind.constData()) << className << QPointF(100, 80) << QPointF(40, 20) << square;
        QTest::addRow("%s dragged down and right", kind.constData()) << className << QPointF(40, 20) << QPointF(100, 80) << square;
        QTest::addRow("%s dragged down and left", kind.constData()) << className << QPointF(100, 20) << QPointF(40, 80) << square;
        QTest::addRow("%s dragged up and right", kind.constData()) << className << QPointF(40, 80) << QPointF(100, 20) << square;
        // With no width or no height there is no rectangle to set, so a new item keeps its null
        // one.
        QTest::addRow("%s clicked without movement", kind.constData()) << className << QPointF(40, 20) << QPointF(40, 20) << QRectF();
        QTest::addRow("%s dragged horizontally", kind.constData()) << className << QPointF(40, 20) << QPointF(100, 20) << QRectF();
        QTest::addRow("%s dragged vertically", kind.constData()) << className << QPointF(40, 20) << QPointF(40, 80) << QRectF();
    }
}

void AbstractGraphicsRectItemTest::createShape()
{
    QFETCH(QByteArray, className);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    QFETCH(QRectF, expected);

    const auto item = makeItem(className);
    item->createShape(first, second);
    // Holds for the rows without a rectangle too, so isCreated() alone does not tell that the item
    // has an area.
    QVERIFY(item->isCreated());
    QCOMPARE(item->rect(), expected);
    // The null rectangle of the degenerate rows has no corners for the handles to sit on, so there
    // is nothing further to compare.
    if (!expected.isNull()) {
        QCOMPARE(handlePositions(*item), corners(expected));
        // The place on the scene is held in the rectangle alone; the item's position stays at the
        // origin until it is moved.
        QCOMPARE(item->pos(), QPointF(0, 0));
    }
}

void AbstractGraphicsRectItemTest::degenerateDragKeepsLastRectangle()
{
    BoxGraphicsItem item;
    // Both points have x 10, so the width is zero. With no earlier rectangle to keep, the item is
    // left with a null one.
    item.createShape(QPointF(10, 10), QPointF(10, 50));
    QVERIFY(item.isCreated());
    QCOMPARE(item.rect(), QRectF());

    item.createShape(QPointF(10, 10), QPointF(50, 40));
    QCOMPARE(item.rect(), QRectF(10, 10, 40, 30));

    // Moving back onto the start line keeps the last good rectangle and its handles.
    item.createShape(QPointF(10, 10), QPointF(50, 10));
    QCOMPARE(item.rect(), QRectF(10, 10, 40, 30));
    QCOMPARE(handlePositions(item), corners(QRectF(10, 10, 40, 30)));
    QVERIFY(item.isCreated());
}

void AbstractGraphicsRectItemTest::colorResetsWidth()
{
    BoxGraphicsItem item;
    item.setColor(Qt::red);
    QPen pen = item.shapeItem()->pen();
    QCOMPARE(pen.color(), QColor(Qt::red));
    // The width that comes with a new colour, equal to the pivot of the item's size range.
    QCOMPARE(pen.widthF(), 5.0);
    QCOMPARE(pen.style(), Qt::SolidLine);
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.joinStyle(), Qt::RoundJoin);
    QCOMPARE(item.color(), QColor(Qt::red));

    // Slider 9 is the upper end and gives the greatest width, clearly apart from the 5 that a
    // reset would leave.
    item.setProperty("size", ItemTest::sliderSize(9));
    QCOMPARE(item.shapeItem()->pen().widthF(), 12.0);
    // Setting the colour the item already has must not touch the width; only a different colour,
    // as below, resets it.
    item.setColor(Qt::red);
    QCOMPARE(item.shapeItem()->pen().widthF(), 12.0);
    item.setColor(Qt::green);
    QCOMPARE(item.shapeItem()->pen().widthF(), 5.0);
    QCOMPARE(item.shapeItem()->pen().color(), QColor(Qt::green));

    // A new width keeps the colour, cap and join.
    item.setProperty("size", ItemTest::sliderSize(7));
    // The pen was copied earlier, so it has to be fetched again to see the new width.
    pen = item.shapeItem()->pen();
    // Slider 7 is halfway from 5 to 9, so the width is halfway from 5 to 12.
    QCOMPARE(pen.widthF(), 8.5);
    QCOMPARE(pen.color(), QColor(Qt::green));
    QCOMPARE(pen.joinStyle(), Qt::RoundJoin);
}

void AbstractGraphicsRectItemTest::sizeThroughSliderRange_data()
{
    // The range has two straight parts that meet at the middle: slider 1 to 5 maps to widths 3 to
    // 5, and 5 to 9 maps to 5 to 12. So slider 3 gives 3 + 2 * 2 / 4 = 4, while the same step
    // above the middle adds 3.5.
    QTest::addColumn<double>("slider");
    QTest::addColumn<double>("width");
    QTest::newRow("slider 1") << 1.0 << 3.0;
    QTest::newRow("slider 3") << 3.0 << 4.0;
    QTest::newRow("slider 5") << 5.0 << 5.0;
    QTest::newRow("slider 7") << 7.0 << 8.5;
    QTest::newRow("slider 9") << 9.0 << 12.0;
}

void AbstractGraphicsRectItemTest::sizeThroughSliderRange()
{
    QFETCH(double, slider);
    QFETCH(double, width);
    EllipseGraphicsItem item;
    item.setColor(Qt::blue);
    item.setScale(ItemTest::sliderSize(slider).value<Scale>());
    QCOMPARE(item.shapeItem()->pen().widthF(), width);

    // The item gives its size back in its own range of widths, not in the slider's range in which
    // it was set.
    const Scale size = item.scale();
    QCOMPARE(size.min(), 3.0);
    QCOMPARE(size.max(), 12.0);
    QCOMPARE(size.pivot(), 5.0);
    QCOMPARE(size.value(), width);
    // Mapping back to the slider's range must return the starting value, for example a width of
    // 8.5 gives slider 7 again. Otherwise a slider would jump when it is set from an item.
    QCOMPARE(size.value(1, 9, 5), slider);
}

void AbstractGraphicsRectItemTest::propertiesByName_data()
{
    construction_data();
}

void AbstractGraphicsRectItemTest::propertiesByName()
{
    QFETCH(QByteArray, className);
    const auto item = makeItem(className);
    QList<int> types;
    // Names and types are filled in step, so the order counts in both lists: the colour first,
    // then the size.
    QCOMPARE(ItemTest::editableProperties(*item, &types), QByteArrayList({"color", "size"}));
    QCOMPARE(types, QList<int>({QMetaType::QColor, qMetaTypeId<Scale>()}));

    // setProperty() gives true only for a property declared in the class. For an unknown name it
    // would store a dynamic property and give false, so this catches a renamed one.
    QVERIFY(item->setProperty("color", QColor(Qt::magenta)));
    QVERIFY(item->setProperty("size", ItemTest::sliderSize(3)));
    QCOMPARE(item->property("color").value<QColor>(), QColor(Qt::magenta));
    const QVariant size = item->property("size");
    QCOMPARE(size.userType(), qMetaTypeId<Scale>());
    // Slider 3 was set and reads back as width 4, since the property is converted to the item's
    // own range.
    QCOMPARE(size.value<Scale>().value(), 4.0);
    QCOMPARE(size.value<Scale>().value(1, 9, 5), 3.0);
}

void AbstractGraphicsRectItemTest::copyOfMovedItem_data()
{
    construction_data();
}

void AbstractGraphicsRectItemTest::copyOfMovedItem()
{
    QFETCH(QByteArray, className);
    QGraphicsScene scene;
    auto source = makeItem(className);
    // The colour has to come before the size, because a new colour resets the width to 5.
    source->setColor(QColor(10, 200, 30));
    source->setProperty("size", ItemTest::sliderSize(7));
    source->createShape(QPointF(40, 20), QPointF(100, 80));
    scene.addItem(source.get());
    // Changes only the position; the rectangle stays at (40, 20, 60, 60) in the item's own
    // coordinates.
    source->moveBy(30, 0);

    std::unique_ptr<VistrelGraphicsItem> copied(source->copy());
    QVERIFY(copied);
    QCOMPARE(copied->metaObject(), source->metaObject());
    auto *copy = qobject_cast<AbstractGraphicsRectItem *>(copied.get());
    QVERIFY(copy);
    // The copy belongs to no scene and no parent, so the caller owns it and may put it in a
    // unique_ptr.
    QVERIFY(!copy->scene());
    QVERIFY(!copy->parentItem());
    QVERIFY(copy->isCreated());
    QCOMPARE(copy->pos(), QPointF(0, 0));
    // The move has gone into the rectangle: 40 + 30 = 70, with the copy's own position at the
    // origin. The next comparison confirms that both cover the same place on the scene.
    QCOMPARE(copy->rect(), QRectF(70, 20, 60, 60));
    QCOMPARE(copy->mapRectToScene(copy->rect()), source->mapRectToScene(source->rect()));
    QCOMPARE(copy->color(), QColor(10, 200, 30));
    QCOMPARE(copy->scale(), source->scale());
    // Would be 5 if the copy were given its colour after its size.
    QCOMPARE(copy->shapeItem()->pen().widthF(), 8.5);
    for (const HandleGraphicsItem *handle : copy->handles()) {
        QVERIFY(!handle->isVisible());
    }
    // The scene took ownership in addItem(); taking the item out leaves the unique_ptr as the one
    // owner that deletes it.
    scene.removeItem(source.get());
}

void AbstractGraphicsRectItemTest::cornerDrags_data()
{
    QTest::addColumn<int>("handleIndex");
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<QRectF>("expected");

    // How many mouse moves the drag is split into. In one step the handle jumps straight to the
    // target, so a target across another edge leaves the rectangle unchanged. In several steps it
    // takes on each valid shape on the way.
    QTest::addColumn<int>("steps");

    // The box spans (100, 100, 200, 100) and has been moved by (20, 10).
    QTest::newRow("top left outwards") << 0 << QPointF(100, 90) << QRectF(80, 80, 220, 120) << 4;
    // Targets are scene points. Less the move of (20, 10) this one is (240, 140), and with the
    // fixed bottom left corner at (100, 200) it gives (100, 140, 140, 60).
    QTest::newRow("top right inwards") << 1 << QPointF(260, 150) << QRectF(100, 140, 140, 60) << 4;
    QTest::newRow("bottom left downwards") << 2 << QPointF(150, 260) << QRectF(130, 100, 170, 150) << 4;
    QTest::newRow("bottom right outwards") << 3 << QPointF(400, 300) << QRectF(100, 100, 280, 190) << 4;
    QTest::newRow("top left across the bottom right corner") << 0 << QPointF(380, 280) << QRectF(100, 100, 200, 100) << 1;
    // The target is x 100 in the item, exactly the left edge, so a width of zero is refused just
    // like a crossing.
    QTest::newRow("bottom right onto the left edge") << 3 << QPointF(120, 160) << QRectF(100, 100, 200, 100) << 1;
    QTest::newRow("top right across the bottom edge") << 1 << QPointF(200, 250) << QRectF(100, 100, 200, 100) << 1;
    // Steps at (172, 144) and (224, 178) are valid, (276, 212) crosses the bottom edge.
    QTest::newRow("top left across in steps stops at the last valid shape") << 0 << QPointF(380, 280) << QRectF(204, 168, 96, 32) << 5;
}

void AbstractGraphicsRectItemTest::cornerDrags()
{
    QFETCH(int, handleIndex);
    QFETCH(QPointF, target);
    QFETCH(QRectF, expected);
    QFETCH(int, steps);

    ViewDriver driver;
    // The scene owns the box once it is added, hence the plain pointer.
    auto *box = new BoxGraphicsItem;
    box->setColor(Qt::red);
    box->createShape(QPointF(100, 100), QPointF(300, 200));
    driver.scene.addItem(box);
    // The offset keeps scene and item coordinates apart, so a drag that mixed them up would give a
    // wrong rectangle.
    box->setPos(20, 10);
    QVERIFY(driver.show());

    // Selecting shows the handles, which then take the drag while the box stays put.
    driver.input.click(QPointF(120, 150));
    QVERIFY(box->isSelected());
    const HandleGraphicsItem *handle = box->handles().at(handleIndex);
    QVERIFY(handle->isVisible());
    driver.input.drag(handle->scenePos(), target, steps);

    // Had the drag reached the box instead of the handle, the box would have moved.
    QCOMPARE(box->pos(), QPointF(20, 10));
    QVERIFY(box->isSelected());
    QCOMPARE(box->rect(), expected);
    // All four handles are compared, since dragging one corner also shifts its two neighbours.
    QCOMPARE(handlePositions(*box), corners(expected));

    // The scene finds the item on every corner of its new outline, also where it has grown.
    for (const QPointF &corner : corners(expected)) {
        QVERIFY(driver.scene.items(box->mapToScene(corner)).contains(box));
    }
}

void AbstractGraphicsRectItemTest::render_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<double>("slider");
    QTest::addColumn<QColor>("color");
    // Points in drawn must have the exact pen colour, so they lie well within the stroke and not
    // on its smoothed rim. Points in free must have the exact background colour, so they have to
    // be clear of the drop shadow too.
    QTest::addColumn<QList<QPoint>>("drawn");
    QTest::addColumn<QList<QPoint>>("free");

    // Both drawn over (40, 30) to (160, 110).
    QTest::newRow("box: the outline, no fill inside, nothing far outside")
        << QByteArray("BoxGraphicsItem") << 5.0 << QColor(200, 0, 0) << QList<QPoint>{{40, 70}, {100, 30}, {160, 60}}
        << QList<QPoint>{{100, 70}, {10, 10}, {210, 150}};
    // The ellipse touches the rectangle only at the middle of each side. The point (41, 31) by the
    // corner therefore stays free even at the greatest width of 12, 6 to each side of the line.
    QTest::newRow("ellipse: the outline, the rectangle's corners and the middle stay free")
        << QByteArray("EllipseGraphicsItem") << 9.0 << QColor(0, 180, 0) << QList<QPoint>{{40, 70}, {100, 30}, {159, 70}} << QList<QPoint>{{41, 31}, {100, 70}};
}

void AbstractGraphicsRectItemTest::render()
{
    QFETCH(QByteArray, className);
    QFETCH(double, slider);
    QFETCH(QColor, color);
    QFETCH(QList<QPoint>, drawn);
    QFETCH(QList<QPoint>, free);

    QGraphicsScene scene;
    auto item = makeItem(className);
    item->setColor(color);
    // Set after the colour, which would otherwise reset the width to 5.
    item->setProperty("size", ItemTest::sliderSize(slider));
    item->createShape(QPointF(40, 30), QPointF(160, 110));
    scene.addItem(item.get());

    // Differs from the colours of both rows, so a drawn point cannot be mistaken for a free one.
    const QColor background(0, 0, 120);
    const QImage image = ItemTest::render(scene, QSize(220, 160), background);
    for (const QPoint &point : drawn) {
        QCOMPARE(image.pixelColor(point), color);
    }
    for (const QPoint &point : free) {
        QCOMPARE(image.pixelColor(point), background);
    }
    scene.removeItem(item.get());
}

// The view and its mouse input need a full application with widgets.
QTEST_MAIN(AbstractGraphicsRectItemTest)

#include "abstractgraphicsrectitemtest.moc"
