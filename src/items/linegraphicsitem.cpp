// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "linegraphicsitem.h"

#include "anglesteps.h"
#include "handlegraphicsitem.h"
#include "strokedpathitem.h"

#include <QGraphicsDropShadowEffect>
#include <QPainterPath>
#include <QPen>

// Keeps a single line in item coordinates and shows it as a stroked path with a handle on either
// end. Creation, restoring a state and dragging a handle all end in setLine(), which updates the
// stored line, the path and both handles together. Points from the pointer arrive in scene
// coordinates and are mapped before they are stored. Colour and width live in the stroke's pen, so
// changing them leaves the line itself alone.
LineGraphicsItem::LineGraphicsItem(QGraphicsItem *parent)
    : VistrelGraphicsItem(new StrokedPathItem, parent)
    , start(new HandleGraphicsItem(nullptr, shapeItem()))
    , end(new HandleGraphicsItem(nullptr, shapeItem()))
{
    connect(start, &HandleGraphicsItem::moved, this, &LineGraphicsItem::updateStart);
    connect(end, &HandleGraphicsItem::moved, this, &LineGraphicsItem::updateEnd);
    appendHandle(start);
    appendHandle(end);
    hideHandles();
    strokeItem()->setPen(QPen(QBrush(Qt::black), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(shapeItem()->graphicsEffect())) {
        shadow->setOffset(3, 3);
    }
}

void LineGraphicsItem::createShape(const QPointF &first, const QPointF &second)
{
    // Snapping happens in scene coordinates, before either point is mapped, with the first point
    // as the fixed end.
    const QPointF to = isConstrained() ? AngleSteps::snapped(first, second) : second;
    setLine(QLineF(mapFromScene(first), mapFromScene(to)));
    setCreated();
}

VistrelGraphicsItem *LineGraphicsItem::copy() const
{
    auto *item = new LineGraphicsItem;
    item->setColor(color());
    item->setScale(scale());
    // createShape() expects scene points, so the stored ends are mapped back first.
    item->createShape(mapToScene(shown.p1()), mapToScene(shown.p2()));
    return item;
}

QVariant LineGraphicsItem::shapeState() const
{
    return shown;
}

void LineGraphicsItem::setShapeState(const QVariant &state)
{
    // A state that holds no line converts to a null one, which puts both ends at the origin.
    setLine(state.toLineF());
}

QPainterPath LineGraphicsItem::shape() const
{
    return strokeItem()->shape();
}

void LineGraphicsItem::setColor(const QColor &color)
{
    currentColor = color;
    QPen pen = strokeItem()->pen();
    pen.setBrush(QBrush(color));
    strokeItem()->setPen(pen);
}

QColor LineGraphicsItem::color() const
{
    return currentColor;
}

void LineGraphicsItem::setScale(const Scale &scale)
{
    width = scale.value(sizeMinimum, sizeMaximum, sizePivot);
    QPen pen = strokeItem()->pen();
    pen.setWidthF(width);
    // The width affects the bounds, so the scene has to be told before the pen changes.
    prepareGeometryChange();
    strokeItem()->setPen(pen);
}

Scale LineGraphicsItem::scale() const
{
    Scale result(sizeMinimum, sizeMaximum, sizePivot);
    result.setValue(width);
    return result;
}

QLineF LineGraphicsItem::line() const
{
    return shown;
}

HandleGraphicsItem *LineGraphicsItem::startHandle() const
{
    return start;
}

HandleGraphicsItem *LineGraphicsItem::endHandle() const
{
    return end;
}

void LineGraphicsItem::updateStart(QPointF newStart)
{
    QPointF to = mapFromScene(newStart);
    if (start->modifiers() & Qt::ShiftModifier) {
        // With Shift held the opposite end is the anchor: only the dragged end is adjusted.
        to = AngleSteps::snapped(shown.p2(), to);
    }
    setLine(QLineF(to, shown.p2()));
}

void LineGraphicsItem::updateEnd(QPointF newEnd)
{
    QPointF to = mapFromScene(newEnd);
    if (end->modifiers() & Qt::ShiftModifier) {
        to = AngleSteps::snapped(shown.p1(), to);
    }
    setLine(QLineF(shown.p1(), to));
}

StrokedPathItem *LineGraphicsItem::strokeItem() const
{
    // The cast holds because the constructor hands a StrokedPathItem to the base class.
    return static_cast<StrokedPathItem *>(shapeItem());
}

void LineGraphicsItem::setLine(const QLineF &line)
{
    shown = line;
    QPainterPath path;
    path.moveTo(line.p1());
    path.lineTo(line.p2());
    prepareGeometryChange();
    strokeItem()->setPath(path);
    // The handles are children of the stroke item, so the path's own coordinates serve as their
    // positions.
    start->setPos(line.p1());
    end->setPos(line.p2());
}
