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
QGraphicsPathItem *pathOf(const ArrowGraphicsItem &arrow)
{
    return qgraphicsitem_cast<QGraphicsPathItem *>(arrow.shapeItem());
}

// Length and total width of the head's barbs, read from the head polygon (tip, lower barb, notch, upper barb).
QSizeF barbs(const QPainterPath &path)
{
    const QPointF tip = path.elementAt(0);
    const QPointF lower = path.elementAt(1);
    const QPointF upper = path.elementAt(3);
    return QSizeF(tip.x() - lower.x(), lower.y() - upper.y());
}

void comparePoints(const QPointF &actual, const QPointF &expected)
{
    QVERIFY2(QLineF(actual, expected).length() < 1e-9,
             qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)").arg(actual.x()).arg(actual.y()).arg(expected.x()).arg(expected.y())));
}
}

class ArrowGraphicsItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void placement_data();
    void placement();
    void outlineExample();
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
    QCOMPARE(arrow.pos(), QPointF(0, 0));
    QCOMPARE(arrow.rotation(), 0.0);
    QCOMPARE(arrow.scale().value(), 1.0);
    QVERIFY(!arrow.isCreated());
    QVERIFY(arrow.isDynamicShape());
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

    QTest::newRow("down and right") << QPointF(0, 0) << QPointF(10, 10) << -315.0;
    QTest::newRow("up and right") << QPointF(0, 0) << QPointF(10, -10) << -45.0;
    QTest::newRow("left") << QPointF(10, 0) << QPointF(0, 0) << -180.0;
    QTest::newRow("right") << QPointF(0, 0) << QPointF(10, 0) << 0.0;
    QTest::newRow("straight down") << QPointF(50, 50) << QPointF(50, 90) << -270.0;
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
    comparePoints(arrow.tailHandle()->scenePos(), tail);
    comparePoints(arrow.headHandle()->scenePos(), head);
    // The tip of the outline is on the head.
    comparePoints(arrow.mapToScene(pathOf(arrow)->path().elementAt(0)), head);
}

void ArrowGraphicsItemTest::outlineExample()
{
    const QPainterPath path = ArrowGeometry::outline(QPointF(0, 0), QPointF(100, 0), 1.0);
    QCOMPARE(path.fillRule(), Qt::WindingFill);
    const QList<QPointF> head = {QPointF(0, 0), QPointF(-20, 10), QPointF(-17, 0), QPointF(-20, -10), QPointF(0, 0)};
    for (int i = 0; i < head.size(); ++i) {
        comparePoints(path.elementAt(i), head.at(i));
    }
    QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);

    const QPointF root(-64.0 / 3.5, 15.0 / 3.5);
    const int shaft = head.size();
    QCOMPARE(path.elementAt(shaft).type, QPainterPath::MoveToElement);
    comparePoints(path.elementAt(shaft), root);
    // Two quadratic curves, stored as cubic elements by the path.
    QCOMPARE(path.elementAt(shaft + 1).type, QPainterPath::CurveToElement);
    comparePoints(path.elementAt(shaft + 3), QPointF(-101, 0));
    comparePoints(path.elementAt(shaft + 6), QPointF(root.x(), -root.y()));
    comparePoints(path.elementAt(shaft + 7), QPointF(-17, 0));
    comparePoints(path.elementAt(shaft + 8), root);

    // The curves' control points, recovered from the cubic form, do not follow the size.
    for (double size : {1.0, 2.0}) {
        const QPainterPath scaled = ArrowGeometry::outline(QPointF(0, 0), QPointF(100, 0), size);
        const QPointF start = scaled.elementAt(shaft);
        const QPointF firstControl = start + 1.5 * (QPointF(scaled.elementAt(shaft + 1)) - start);
        comparePoints(firstControl, QPointF(-50, 1.2));
        const QPointF middle = scaled.elementAt(shaft + 3);
        const QPointF secondControl = middle + 1.5 * (QPointF(scaled.elementAt(shaft + 4)) - middle);
        comparePoints(secondControl, QPointF(-50, -1.2));
        QCOMPARE(scaled.boundingRect().left(), -101.0);
    }
}

void ArrowGraphicsItemTest::barbSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("length");
    QTest::addColumn<QSizeF>("expected");

    QTest::newRow("size 1") << 1.0 << 100.0 << QSizeF(20, 20);
    QTest::newRow("size 2") << 2.0 << 100.0 << QSizeF(40, 40);
    QTest::newRow("size 2 at exactly 52") << 2.0 << 52.0 << QSizeF(40, 40);
    QTest::newRow("size 2 shorter than 52") << 2.0 << 26.0 << QSizeF(21.5, 21.5);
    QTest::newRow("size 1 of length 16") << 1.0 << 16.0 << QSizeF(11.5, 11.5);
    QTest::newRow("zero length") << 1.0 << 0.0 << QSizeF(3, 3);
}

void ArrowGraphicsItemTest::barbSize()
{
    QFETCH(double, size);
    QFETCH(double, length);
    QFETCH(QSizeF, expected);
    const QSizeF actual = barbs(ArrowGeometry::outline(QPointF(10, 10), QPointF(10 + length * 0.6, 10 - length * 0.8), size));
    QCOMPARE(actual.width(), expected.width());
    QCOMPARE(actual.height(), expected.height());
}

void ArrowGraphicsItemTest::sizeThroughSliderRange_data()
{
    QTest::addColumn<double>("slider");
    QTest::addColumn<double>("size");
    QTest::newRow("slider 1") << 1.0 << 0.625;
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
    QCOMPARE(scale.value(1, 9, 5), slider);
}

void ArrowGraphicsItemTest::sizeBeforeCreationIsStored()
{
    ArrowGraphicsItem arrow;
    arrow.setProperty("size", ItemTest::sliderSize(9));
    QVERIFY(pathOf(arrow)->path().isEmpty());
    QVERIFY(!arrow.isCreated());

    arrow.createShape(QPointF(0, 100), QPointF(200, 100));
    QCOMPARE(barbs(pathOf(arrow)->path()), QSizeF(40, 40));

    // Later sizes rebuild at once, in place.
    arrow.setProperty("size", ItemTest::sliderSize(5));
    QCOMPARE(barbs(pathOf(arrow)->path()), QSizeF(20, 20));
    QCOMPARE(arrow.pos(), QPointF(200, 100));
    QCOMPARE(arrow.rotation(), 0.0);
}

void ArrowGraphicsItemTest::sameSizeKeepsPath()
{
    ArrowGraphicsItem arrow;
    arrow.createShape(QPointF(0, 0), QPointF(100, 50));
    QPainterPath marker;
    marker.addEllipse(QRectF(0, 0, 3, 3));
    pathOf(arrow)->setPath(marker);

    arrow.setScale(arrow.scale());
    QCOMPARE(pathOf(arrow)->path(), marker);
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
    source->moveBy(-15, 25);

    std::unique_ptr<VistrelGraphicsItem> copied(source->copy());
    auto *copy = qobject_cast<ArrowGraphicsItem *>(copied.get());
    QVERIFY(copy);
    QVERIFY(!copy->scene());
    QVERIFY(copy->isCreated());
    QCOMPARE(copy->pos(), source->pos());
    QCOMPARE(copy->rotation(), source->rotation());
    QCOMPARE(copy->color(), source->color());
    QCOMPARE(copy->scale(), source->scale());
    const QPainterPath copyPath = pathOf(*copy)->path();
    const QPainterPath sourcePath = pathOf(*source)->path();
    QCOMPARE(copyPath.elementCount(), sourcePath.elementCount());
    for (int i = 0; i < copyPath.elementCount(); ++i) {
        comparePoints(copyPath.elementAt(i), sourcePath.elementAt(i));
    }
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
    arrow->setSelected(true);
    QVERIFY(arrow->headHandle()->isVisible());

    driver.input.drag(QPointF(300, 100), QPointF(300, 300));
    const QPointF head = driver.input.snapped(QPointF(300, 300));
    comparePoints(arrow->pos(), head);
    QCOMPARE(arrow->rotation(), ArrowGeometry::angle(QPointF(100, 100), head));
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
    QCOMPARE(arrow->rotation(), -180.0);
    comparePoints(arrow->tailHandle()->scenePos(), tail);
    comparePoints(arrow->headHandle()->scenePos(), QPointF(300, 200));
    const QLineF shaft(arrow->mapToScene(pathOf(*arrow)->path().elementAt(0)), tail);
    QCOMPARE(shaft.length(), 200.0);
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
    QCOMPARE(image.pixelColor(222, 93), cyan);
    QCOMPARE(image.pixelColor(222, 107), cyan);
    QCOMPARE(image.pixelColor(140, 100), cyan);
    QCOMPARE(image.pixelColor(140, 90), background);
    QCOMPARE(image.pixelColor(250, 100), background);
    QCOMPARE(image.pixelColor(20, 100), background);
    QCOMPARE(image.pixelColor(140, 20), background);
}

QTEST_MAIN(ArrowGraphicsItemTest)

#include "arrowgraphicsitemtest.moc"
