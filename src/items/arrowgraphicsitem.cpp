// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "arrowgraphicsitem.h"

#include "anglesteps.h"
#include "arrowgeometry.h"
#include "handlegraphicsitem.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QLineF>
#include <QPen>

// The handles hold both ends of the arrow; dragging one works out the outline, the item's place at
// the head and its rotation anew. Methods that move the item read the ends in scene coordinates,
// call setArrow, then map the handles back, since the item's own frame changes in between.
ArrowGraphicsItem::ArrowGraphicsItem(QGraphicsItem *parent)
    : VistrelGraphicsItem(new QGraphicsPathItem, parent)
    , head(new HandleGraphicsItem(nullptr, shapeItem()))
    , tail(new HandleGraphicsItem(nullptr, shapeItem()))
{
    connect(head, &HandleGraphicsItem::moved, this, &ArrowGraphicsItem::updateHead);
    connect(tail, &HandleGraphicsItem::moved, this, &ArrowGraphicsItem::updateTail);
    appendHandle(head);
    appendHandle(tail);
    hideHandles();

    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(shapeItem()->graphicsEffect())) {
        shadow->setOffset(3, 3);
    }
}

void ArrowGraphicsItem::createShape(const QPointF &first, const QPointF &drawnTo)
{
    const QPointF second = isConstrained() ? AngleSteps::snapped(first, drawnTo) : drawnTo;
    // This has to come before the handles are placed: mapFromScene works in the frame that
    // setArrow moves and rotates, and only then does the head land on the local origin.
    setArrow(createArrow(first, second, size), second, calculateAngle(first, second));
    tail->setPos(mapFromScene(first));
    head->setPos(mapFromScene(second));
    setCreated();
}

VistrelGraphicsItem *ArrowGraphicsItem::copy() const
{
    auto *item = new ArrowGraphicsItem;
    item->setColor(color());
    // The copy is not created yet, so setScale only stores the size and createShape builds the
    // outline with it.
    item->setScale(scale());
    item->createShape(tail->scenePos(), head->scenePos());
    return item;
}

QVariant ArrowGraphicsItem::shapeState() const
{
    // The ends are in the item's own frame; its position and rotation are not part of this state.
    return QLineF(tail->pos(), head->pos());
}

void ArrowGraphicsItem::setShapeState(const QVariant &state)
{
    // The item already sits at the head and points along the arrow.
    const QLineF line = state.toLineF();
    prepareGeometryChange();
    pathItem()->setPath(createArrow(line.p1(), line.p2(), size));
    tail->setPos(line.p1());
    head->setPos(line.p2());
}

void ArrowGraphicsItem::setColor(const QColor &color)
{
    const QBrush brush(color);
    shapeItem()->setPen(QPen(brush, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    shapeItem()->setBrush(brush);
}

QColor ArrowGraphicsItem::color() const
{
    return shapeItem()->brush().color();
}

void ArrowGraphicsItem::setScale(const Scale &scale)
{
    const double value = scale.value(sizeMinimum, sizeMaximum, sizePivot);
    if (value == size) {
        return;
    }
    size = value;
    if (!isCreated()) {
        return;
    }
    prepareGeometryChange();
    // Scene points serve as well as the local ones in setShapeState, because the outline is built
    // in its own frame. The ends stay put, so neither handle has to move.
    pathItem()->setPath(createArrow(tail->scenePos(), head->scenePos(), size));
}

Scale ArrowGraphicsItem::scale() const
{
    Scale result(sizeMinimum, sizeMaximum, sizePivot);
    result.setValue(size);
    return result;
}

double ArrowGraphicsItem::calculateAngle(const QPointF &from, const QPointF &to) const
{
    return ArrowGeometry::angle(from, to);
}

QPainterPath ArrowGraphicsItem::createArrow(const QPointF &tail, const QPointF &head, double size) const
{
    return ArrowGeometry::outline(tail, head, size);
}

void ArrowGraphicsItem::setArrow(const QPainterPath &path, const QPointF &pos, double angle)
{
    prepareGeometryChange();
    pathItem()->setPath(path);
    // The item turns about its origin, which lies on the head, so the head stays at pos whatever
    // the angle.
    setPos(pos);
    setRotation(angle);
}

HandleGraphicsItem *ArrowGraphicsItem::headHandle() const
{
    return head;
}

HandleGraphicsItem *ArrowGraphicsItem::tailHandle() const
{
    return tail;
}

void ArrowGraphicsItem::updateHead(QPointF movedTo)
{
    const QPointF tailPos = tail->scenePos();
    const QPointF newHead = head->modifiers() & Qt::ShiftModifier ? AngleSteps::snapped(tailPos, movedTo) : movedTo;
    setArrow(createArrow(tailPos, newHead, size), newHead, calculateAngle(tailPos, newHead));
    // Mapping back the position read before setArrow holds the tail still in the scene. The head
    // handle keeps its place at the local origin, which has itself moved to the new head.
    tail->setPos(mapFromScene(tailPos));
}

void ArrowGraphicsItem::updateTail(QPointF movedTo)
{
    const QPointF headPos = head->scenePos();
    // Snapping from the head allows the same directions as from the tail, since the half turn
    // between them is 12 whole steps of 15°.
    const QPointF newTail = tail->modifiers() & Qt::ShiftModifier ? AngleSteps::snapped(headPos, movedTo) : movedTo;
    setArrow(createArrow(newTail, headPos, size), headPos, calculateAngle(newTail, headPos));
    head->setPos(mapFromScene(headPos));
    tail->setPos(mapFromScene(newTail));
}

QGraphicsPathItem *ArrowGraphicsItem::pathItem() const
{
    return static_cast<QGraphicsPathItem *>(shapeItem());
}
