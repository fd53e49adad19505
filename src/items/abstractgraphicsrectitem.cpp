// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "abstractgraphicsrectitem.h"

#include "handlegraphicsitem.h"
#include "items_debug.h"
#include "rectgeometry.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsDropShadowEffect>
#include <QPen>

AbstractGraphicsRectItem::AbstractGraphicsRectItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent)
    : VistrelGraphicsItem(shape, parent)
    , topLeftHandle(new HandleGraphicsItem(nullptr, shape))
    , topRightHandle(new HandleGraphicsItem(nullptr, shape))
    , bottomLeftHandle(new HandleGraphicsItem(nullptr, shape))
    , bottomRightHandle(new HandleGraphicsItem(nullptr, shape))
{
    connect(topLeftHandle, &HandleGraphicsItem::moved, this, &AbstractGraphicsRectItem::updateTopLeft);
    connect(topRightHandle, &HandleGraphicsItem::moved, this, &AbstractGraphicsRectItem::updateTopRight);
    connect(bottomLeftHandle, &HandleGraphicsItem::moved, this, &AbstractGraphicsRectItem::updateBottomLeft);
    connect(bottomRightHandle, &HandleGraphicsItem::moved, this, &AbstractGraphicsRectItem::updateBottomRight);

    appendHandle(topLeftHandle);
    appendHandle(topRightHandle);
    appendHandle(bottomLeftHandle);
    appendHandle(bottomRightHandle);
    hideHandles();

    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(shape->graphicsEffect())) {
        shadow->setOffset(shadow->offset() - QPointF(5, 5));
    }
}

void AbstractGraphicsRectItem::createShape(const QPointF &first, const QPointF &second)
{
    updateRect(RectGeometry::spannedRect(first, second));
    setCreated();
}

VistrelGraphicsItem *AbstractGraphicsRectItem::copy() const
{
    auto *item = qobject_cast<AbstractGraphicsRectItem *>(metaObject()->newInstance());
    if (!item) {
        qCWarning(VISTREL_ITEMS) << "cannot copy" << metaObject()->className() << "without an invokable constructor";
        return nullptr;
    }
    copyInto(item);
    return item;
}

void AbstractGraphicsRectItem::copyInto(AbstractGraphicsRectItem *item) const
{
    const QColor sourceColor = color();
    const Scale sourceScale = scale();
    const QPointF topLeft = topLeftHandle->scenePos();
    const QPointF bottomRight = bottomRightHandle->scenePos();
    item->setColor(sourceColor);
    item->setScale(sourceScale);
    item->createShape(topLeft, bottomRight);
}

void AbstractGraphicsRectItem::setColor(const QColor &color)
{
    if (color == currentColor) {
        return;
    }
    currentColor = color;
    prepareGeometryChange();
    shapeItem()->setPen(QPen(QBrush(color), colorPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QColor AbstractGraphicsRectItem::color() const
{
    return currentColor;
}

void AbstractGraphicsRectItem::setScale(const Scale &scale)
{
    QPen pen = shapeItem()->pen();
    pen.setWidthF(scale.value(sizeMinimum, sizeMaximum, sizePivot));
    prepareGeometryChange();
    shapeItem()->setPen(pen);
}

Scale AbstractGraphicsRectItem::scale() const
{
    Scale result(sizeMinimum, sizeMaximum, sizePivot);
    result.setValue(shapeItem()->pen().widthF());
    return result;
}

void AbstractGraphicsRectItem::updateRect(const QRectF &rect)
{
    if (!RectGeometry::isUsable(rect)) {
        return;
    }
    prepareGeometryChange();
    setRect(rect);
    updateHandlesPosition();
}

void AbstractGraphicsRectItem::updateHandlesPosition()
{
    const QRectF r = rect();
    topLeftHandle->setPos(r.topLeft());
    topRightHandle->setPos(r.topRight());
    bottomLeftHandle->setPos(r.bottomLeft());
    bottomRightHandle->setPos(r.bottomRight());
}

void AbstractGraphicsRectItem::moveCorner(Qt::Corner corner, const QPointF &scenePos)
{
    updateRect(RectGeometry::withCornerAt(rect(), corner, mapFromScene(scenePos)));
}

void AbstractGraphicsRectItem::updateTopLeft(QPointF newPos)
{
    moveCorner(Qt::TopLeftCorner, newPos);
}

void AbstractGraphicsRectItem::updateTopRight(QPointF newPos)
{
    moveCorner(Qt::TopRightCorner, newPos);
}

void AbstractGraphicsRectItem::updateBottomLeft(QPointF newPos)
{
    moveCorner(Qt::BottomLeftCorner, newPos);
}

void AbstractGraphicsRectItem::updateBottomRight(QPointF newPos)
{
    moveCorner(Qt::BottomRightCorner, newPos);
}
