// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "abstractgraphicsrectitem.h"

#include "items_debug.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsDropShadowEffect>
#include <QPen>

// Keeps the colour in a field but the outline width only in the shape's pen, so the order of calls
// matters: a new colour builds a new pen at the default width, and setting the size afterwards
// changes just that pen's width. Copies are created through the meta-object, so that a subclass
// yields its own type.
AbstractGraphicsRectItem::AbstractGraphicsRectItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent)
    : HandledRectGraphicsItem(shape, parent)
{
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(shape->graphicsEffect())) {
        shadow->setOffset(shadow->offset() - QPointF(5, 5));
    }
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
    // Colour goes first: it resets the pen to width 5 and would undo a size set before it.
    item->setColor(sourceColor);
    item->setScale(sourceScale);
    item->createShape(topLeftScenePos(), bottomRightScenePos());
}

void AbstractGraphicsRectItem::setColor(const QColor &color)
{
    // Without this return, setting the same colour again would throw away the width chosen through
    // setScale().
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
