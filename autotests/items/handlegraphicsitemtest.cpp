// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "handlegraphicsitem.h"
#include "viewdriver.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QPropertyAnimation>
#include <QSignalSpy>

// Checks a drag handle alone, in a bare scene and on an owner in a shown view. The view tests send
// pointer input through ViewDriver, which takes scene coordinates, and read the result from the
// handle's ring, its pressed state and its moved signal. The view has to be shown before any input
// is sent.
class HandleGraphicsItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void fades();
    void hoverShowsRing();
    void rightPressIsNotTaken();
    void leftDragReportsScenePositions();

private:
    // A movable, selectable owner with a handle on its top-left corner, as the items have.
    struct Owner {
        // The scene owns the rectangle and the rectangle owns the handle, so these bare pointers
        // stay valid only as long as the driver's scene lives.
        explicit Owner(ViewDriver &driver)
        {
            // The coordinates go into the rectangle, and the item's own position stays at (0, 0).
            // Item and scene coordinates therefore agree, and the handle's position of (100, 100)
            // is also its scene position.
            item = driver.scene.addRect(100, 100, 120, 80);
            item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
            handle = new HandleGraphicsItem(nullptr, item);
            handle->setPos(100, 100);
        }
        QGraphicsRectItem *item;
        HandleGraphicsItem *handle;
    };
};

void HandleGraphicsItemTest::construction()
{
    HandleGraphicsItem handle;
    // The path is centred on the origin and reaches 6 units each way, so the handle's position is
    // its middle and not its corner.
    QCOMPARE(handle.path().boundingRect(), QRectF(-6, -6, 12, 12));
    QVERIFY(handle.path().contains(QPointF(-5.5, 0)));
    // The corners are rounded away.
    QVERIFY(!handle.path().contains(QPointF(-5.9, -5.9)));
    QCOMPARE(handle.brush().color(), QColor(51, 157, 213, 210));
    QCOMPARE(handle.brush().style(), Qt::SolidPattern);
    QCOMPARE(handle.pen().style(), Qt::NoPen);
    QVERIFY(handle.acceptHoverEvents());
    // With no flags set, the graphics view framework neither moves nor selects the handle by
    // itself.
    QCOMPARE(int(handle.flags()), 0);

    const QGraphicsEllipseItem &ring = handle.ring();
    QCOMPARE(ring.parentItem(), &handle);
    // The ring is twice as wide as the handle around the same centre.
    QCOMPARE(ring.rect(), QRectF(-12, -12, 24, 24));
    QVERIFY(!ring.isVisible());
    QCOMPARE(ring.pen().color(), QColor(51, 157, 213, 210));
    QCOMPARE(ring.pen().widthF(), 1.0);
    QCOMPARE(ring.pen().style(), Qt::SolidLine);
    QCOMPARE(ring.brush().style(), Qt::NoBrush);

    QCOMPARE(handle.property("opacity").toReal(), 1.0);
    handle.setProperty("opacity", 0.25);
    QCOMPARE(handle.opacity(), 0.25);
}

void HandleGraphicsItemTest::fades()
{
    QGraphicsScene scene;
    auto *handle = new HandleGraphicsItem;
    scene.addItem(handle);

    handle->fadeOut(50);
    // Nothing has changed yet, because the animation advances only when the event loop runs;
    // QTRY_COMPARE runs it.
    QCOMPARE(handle->opacity(), 1.0);
    QTRY_COMPARE(handle->opacity(), 0.0);
    // Faded out means transparent and not hidden.
    QVERIFY(handle->isVisible());

    handle->hide();
    // Fading in shows a hidden handle at once but starts from the opacity it had, here 0, so it
    // does not flash up.
    handle->fadeIn(100);
    QVERIFY(handle->isVisible());
    QCOMPARE(handle->opacity(), 0.0);
    QTRY_COMPARE(handle->opacity(), 1.0);

    // The same animation serves both directions, also when one interrupts the other.
    const auto animations = handle->findChildren<QPropertyAnimation *>();
    QCOMPARE(animations.size(), 1);
    handle->fadeOut(10000);
    handle->fadeIn(50);
    QTRY_COMPARE(handle->opacity(), 1.0);
    // Comparing the pointers, and not just the count, also catches an animation that was replaced
    // by a new one.
    QCOMPARE(handle->findChildren<QPropertyAnimation *>(), animations);
}

void HandleGraphicsItemTest::hoverShowsRing()
{
    ViewDriver driver;
    Owner owner(driver);
    QVERIFY(driver.show());

    driver.input.move(QPointF(300, 300));
    QVERIFY(!owner.handle->ring().isVisible());
    // This is 2 and 1 units from the handle's centre, well within its reach of 6.
    driver.input.move(QPointF(102, 101));
    QVERIFY(owner.handle->ring().isVisible());
    // The ring's 12 units around (100, 100) give 88 to 112 on both axes.
    QCOMPARE(owner.handle->ring().mapRectToScene(owner.handle->ring().rect()), QRectF(88, 88, 24, 24));
    driver.input.move(QPointF(300, 300));
    QVERIFY(!owner.handle->ring().isVisible());
}

void HandleGraphicsItemTest::rightPressIsNotTaken()
{
    ViewDriver driver;
    Owner owner(driver);
    QVERIFY(driver.show());
    QSignalSpy moved(owner.handle, &HandleGraphicsItem::moved);

    driver.input.press(QPointF(100, 100), Qt::RightButton);
    // The handle must leave the press to whatever lies below it, so only the handle is ruled out
    // as grabber.
    QVERIFY(driver.scene.mouseGrabberItem() != owner.handle);
    QVERIFY(!owner.handle->isPressed());
    driver.input.move(QPointF(130, 120));
    driver.input.release(QPointF(130, 120), Qt::RightButton);
    QCOMPARE(moved.count(), 0);
}

void HandleGraphicsItemTest::leftDragReportsScenePositions()
{
    ViewDriver driver;
    Owner owner(driver);
    QVERIFY(driver.show());
    // Selected beforehand, so the test can show that dragging the handle does not cost the owner
    // its selection.
    owner.item->setSelected(true);
    QSignalSpy moved(owner.handle, &HandleGraphicsItem::moved);

    driver.input.press(QPointF(101, 101));
    // As the mouse grabber, the handle goes on receiving moves after the pointer has left its 12
    // units.
    QCOMPARE(driver.scene.mouseGrabberItem(), owner.handle);
    QVERIFY(owner.handle->isPressed());
    const QList<QPointF> path = {QPointF(110, 105), QPointF(140, 130), QPointF(60, 70)};
    for (const QPointF &point : path) {
        driver.input.move(point);
    }
    driver.input.release(QPointF(60, 70));
    QVERIFY(!owner.handle->isPressed());

    // There is one signal for each move, and none for the press or the release.
    QCOMPARE(moved.count(), path.size());
    for (int i = 0; i < path.size(); ++i) {
        QCOMPARE(moved.at(i).at(0).toPointF(), driver.input.snapped(path.at(i)));
    }
    // The handle reports; it moves neither itself nor its owner.
    QCOMPARE(owner.handle->pos(), QPointF(100, 100));
    QCOMPARE(owner.item->pos(), QPointF(0, 0));
    QVERIFY(owner.item->isSelected());

    // Once released, moves are no longer reported.
    driver.input.move(QPointF(200, 200));
    QCOMPARE(moved.count(), path.size());
}

QTEST_MAIN(HandleGraphicsItemTest)

#include "handlegraphicsitemtest.moc"
