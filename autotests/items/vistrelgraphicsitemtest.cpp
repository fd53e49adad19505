// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "vistrelgraphicsitem.h"
#include "handlegraphicsitem.h"
#include "viewdriver.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

// The smallest concrete item: a rectangle with a handle on two of its corners.
class ProbeItem : public VistrelGraphicsItem
{
    Q_OBJECT

public:
    // No test gives this constructor a parent: the items live on the stack, on the heap, or in a
    // scene through addItem.
    explicit ProbeItem(QGraphicsItem *parent = nullptr)
        : VistrelGraphicsItem(new QGraphicsRectItem, parent)
    {
        // createShape indexes handles 0 and 1 directly, so both must be appended here, before a
        // shape is created.
        for (int i = 0; i < 2; ++i) {
            appendHandle(new HandleGraphicsItem(nullptr, shapeItem()));
        }
        // selectionShowsHandles expects the handles to be invisible until the item is first
        // selected.
        hideHandles();
    }

    void createShape(const QPointF &first, const QPointF &second) override
    {
        // Must come before the rectangle changes: a scene needs the old bounds while they still
        // hold, or it may leave stale pixels behind.
        prepareGeometryChange();
        // The corners may come in either order: (30,40) and (10,10) give a rectangle at (10,10) of
        // 20 by 30, so handle 0 is still the top left.
        const QRectF rect = QRectF(first, second).normalized();
        static_cast<QGraphicsRectItem *>(shapeItem())->setRect(rect);
        handles().at(0)->setPos(rect.topLeft());
        handles().at(1)->setPos(rect.bottomRight());
        setCreated();
    }

    VistrelGraphicsItem *copy() const override
    {
        // A null copy is enough to make the class concrete; no test here calls it.
        return nullptr;
    }
};

// Checks the base item through ProbeItem. Most tests build a bare item and question it directly,
// while the selection test needs a shown view, because clicks must travel through the viewport to
// the scene.
class VistrelGraphicsItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void boundingRectIsTheShapes();
    void selectionShowsHandles();
    void paintDrawsSelectionOutline();
    void destroysWhatItOwns();
};

void VistrelGraphicsItemTest::construction()
{
    ProbeItem item;
    QCOMPARE(item.flags(), QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    QCOMPARE(item.shapeItem()->parentItem(), &item);
    QCOMPARE(item.shapeItem()->pos(), QPointF(0, 0));
    QVERIFY(!item.isCreated());
    QVERIFY(item.isDynamicShape());

    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(item.shapeItem()->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->color(), QColor(63, 63, 63, 220));
    QCOMPARE(shadow->blurRadius(), 10.0);

    // The base declares no editable property of its own.
    QCOMPARE(VistrelGraphicsItem::staticMetaObject.propertyCount(), VistrelGraphicsItem::staticMetaObject.propertyOffset());

    // The two corners are enough to turn isCreated from false to true, since createShape ends with
    // setCreated.
    item.createShape(QPointF(10, 10), QPointF(30, 40));
    QVERIFY(item.isCreated());
}

void VistrelGraphicsItemTest::boundingRectIsTheShapes()
{
    ProbeItem item;
    item.shapeItem()->setPen(QPen(Qt::red, 6));
    item.createShape(QPointF(10, 20), QPointF(110, 70));
    // The pen of 6 adds 3 on each side: 10-3=7 and 20-3=17 for the corner, 100+6=106 and 50+6=56
    // for the size.
    QCOMPARE(item.boundingRect(), QRectF(7, 17, 106, 56));
    QCOMPARE(item.boundingRect(), item.shapeItem()->boundingRect());
}

void VistrelGraphicsItemTest::selectionShowsHandles()
{
    ViewDriver driver;
    // On the heap because the scene takes ownership in addItem and deletes the item with itself.
    auto *item = new ProbeItem;
    item->shapeItem()->setPen(QPen(Qt::red, 5));
    item->createShape(QPointF(100, 100), QPointF(250, 200));
    driver.scene.addItem(item);
    QVERIFY(driver.show());

    for (const HandleGraphicsItem *handle : item->handles()) {
        QVERIFY(!handle->isVisible());
    }

    // The point lies on the left edge, x=100, so the click lands on the stroke of the rectangle,
    // which has no fill.
    driver.input.click(QPointF(100, 150));
    QVERIFY(item->isSelected());
    for (const HandleGraphicsItem *handle : item->handles()) {
        QVERIFY(handle->isVisible());
        QCOMPARE(handle->opacity(), 1.0);
    }

    // Empty ground inside the 600 by 400 scene; a click there clears the selection.
    driver.input.click(QPointF(500, 350));
    QVERIFY(!item->isSelected());
    for (const HandleGraphicsItem *handle : item->handles()) {
        QVERIFY(!handle->isVisible());
    }
}

void VistrelGraphicsItemTest::paintDrawsSelectionOutline()
{
    ProbeItem item;
    item.shapeItem()->setPen(QPen(Qt::blue, 5));
    item.createShape(QPointF(50, 40), QPointF(150, 110));

    // Paints the item without a scene or view, on an opaque white image, so two calls that differ
    // in state can be compared pixel by pixel.
    auto paint = [&item](QStyle::State state) {
        QImage image(200, 150, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        option.state = state;
        option.rect = item.boundingRect().toRect();
        option.exposedRect = item.boundingRect();
        item.paint(&painter, &option, nullptr);
        return image;
    };

    const QImage plain = paint(QStyle::State_None);
    // With a pen of 5 the left stroke covers x from 47.5 to 52.5, so pixel 50 is blue, while pixel
    // 100 is in the unfilled middle.
    QCOMPARE(plain.pixelColor(50, 70), QColor(Qt::blue));
    QCOMPARE(plain.pixelColor(100, 70), QColor(Qt::white));

    // The selected state adds the shape's dashed outline along its geometry, and nothing else.
    const QImage selected = paint(QStyle::State_Selected);
    // The geometry without the pen, since the outline is expected along the rectangle itself.
    const QRectF bounds(50, 40, 100, 70);
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == selected.pixel(x, y)) {
                continue;
            }
            ++changed;
            // A changed pixel must have its centre within 2 of the rectangle's edge. At the left
            // edge, pixel 48 has its centre at 48.5 and passes; pixel 47, at 47.5, is outside 48
            // and fails.
            const QPointF centre(x + 0.5, y + 0.5);
            QVERIFY2(bounds.adjusted(-2, -2, 2, 2).contains(centre) && !bounds.adjusted(2, 2, -2, -2).contains(centre),
                     qPrintable(QStringLiteral("pixel %1,%2 changed away from the outline").arg(x).arg(y)));
        }
    }
    // The edge is 2*(100+70)=340 long, so a dashed line changes well over 100 pixels; without this
    // check, drawing nothing would pass the loop.
    QVERIFY2(changed > 100, qPrintable(QString::number(changed)));
}

void VistrelGraphicsItemTest::destroysWhatItOwns()
{
    auto *item = new ProbeItem;
    // A QPointer turns null when its object is destroyed, so it can be asked after the delete
    // without touching freed memory.
    QPointer<HandleGraphicsItem> handle = item->handles().first();
    QPointer<QGraphicsEffect> shadow = item->shapeItem()->graphicsEffect();
    delete item;
    QVERIFY(handle.isNull());
    QVERIFY(shadow.isNull());
}

// Creates a full GUI application, which the view and the widgets' style need.
QTEST_MAIN(VistrelGraphicsItemTest)

#include "vistrelgraphicsitemtest.moc"
