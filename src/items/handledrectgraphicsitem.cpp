// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "handledrectgraphicsitem.h"

#include "handlegraphicsitem.h"
#include "rectgeometry.h"

// Keeps a rectangle and its four corner handles in step. A dragged handle emits moved() with a
// scene position, the slot for its corner passes that to moveCorner(), and updateRect() applies
// the result and puts the handles back on the corners. The rectangle is read and written through
// the subclass's rect() and setRect(); the handles only follow it.
HandledRectGraphicsItem::HandledRectGraphicsItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent)
    : VistrelGraphicsItem(shape, parent)
    , topLeftHandle(new HandleGraphicsItem(nullptr, shape))
    , topRightHandle(new HandleGraphicsItem(nullptr, shape))
    , bottomLeftHandle(new HandleGraphicsItem(nullptr, shape))
    , bottomRightHandle(new HandleGraphicsItem(nullptr, shape))
{
    connect(topLeftHandle, &HandleGraphicsItem::moved, this, &HandledRectGraphicsItem::updateTopLeft);
    connect(topRightHandle, &HandleGraphicsItem::moved, this, &HandledRectGraphicsItem::updateTopRight);
    connect(bottomLeftHandle, &HandleGraphicsItem::moved, this, &HandledRectGraphicsItem::updateBottomLeft);
    connect(bottomRightHandle, &HandleGraphicsItem::moved, this, &HandledRectGraphicsItem::updateBottomRight);

    appendHandle(topLeftHandle);
    appendHandle(topRightHandle);
    appendHandle(bottomLeftHandle);
    appendHandle(bottomRightHandle);
    hideHandles();
}

void HandledRectGraphicsItem::createShape(const QPointF &first, const QPointF &second)
{
    updateRect(RectGeometry::spannedRect(first, second));
    setCreated();
}

QVariant HandledRectGraphicsItem::shapeState() const
{
    return rect();
}

void HandledRectGraphicsItem::setShapeState(const QVariant &state)
{
    prepareGeometryChange();
    // Unlike updateRect(), this applies the state without the isUsable() test, so a saved
    // rectangle comes back as it was.
    setRect(state.toRectF());
    updateHandlesPosition();
}

void HandledRectGraphicsItem::updateRect(const QRectF &rect)
{
    // Returning before any change leaves the rectangle and the handles still matching each other.
    if (!RectGeometry::isUsable(rect)) {
        return;
    }
    // The scene has to be told before the bounds change, or its index would keep stale ones.
    prepareGeometryChange();
    setRect(rect);
    updateHandlesPosition();
}

void HandledRectGraphicsItem::updateHandlesPosition()
{
    const QRectF r = rect();
    topLeftHandle->setPos(r.topLeft());
    topRightHandle->setPos(r.topRight());
    bottomLeftHandle->setPos(r.bottomLeft());
    bottomRightHandle->setPos(r.bottomRight());
}

QPointF HandledRectGraphicsItem::topLeftScenePos() const
{
    return topLeftHandle->scenePos();
}

QPointF HandledRectGraphicsItem::bottomRightScenePos() const
{
    return bottomRightHandle->scenePos();
}

void HandledRectGraphicsItem::moveCorner(Qt::Corner corner, const QPointF &scenePos)
{
    // The handle reports scene coordinates while rect() is in the item's own. For an unrotated,
    // unscaled item at (100, 50), the scene point (130, 90) becomes (30, 40).
    updateRect(RectGeometry::withCornerAt(rect(), corner, mapFromScene(scenePos)));
}

void HandledRectGraphicsItem::updateTopLeft(QPointF newPos)
{
    moveCorner(Qt::TopLeftCorner, newPos);
}

void HandledRectGraphicsItem::updateTopRight(QPointF newPos)
{
    moveCorner(Qt::TopRightCorner, newPos);
}

void HandledRectGraphicsItem::updateBottomLeft(QPointF newPos)
{
    moveCorner(Qt::BottomLeftCorner, newPos);
}

void HandledRectGraphicsItem::updateBottomRight(QPointF newPos)
{
    moveCorner(Qt::BottomRightCorner, newPos);
}
