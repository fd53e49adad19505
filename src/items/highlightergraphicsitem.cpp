// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "highlightergraphicsitem.h"

#include "strokedpathitem.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

HighlighterGraphicsItem::HighlighterGraphicsItem(QGraphicsItem *parent)
    : FreehandGraphicsItem(new StrokedPathItem, Scale(sizeMinimum, sizeMaximum, sizePivot), parent)
{
    // Multiplied onto what lies under it: painted off the screen first, for
    // a shadow, it would multiply with nothing.
    shapeItem()->setGraphicsEffect(nullptr);
    strokeItem()->setMultiplying(true);
    QPen pen = strokeItem()->pen();
    pen.setCapStyle(Qt::SquareCap);
    strokeItem()->setPen(pen);
}

void HighlighterGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!(option->state & QStyle::State_Selected)) {
        return;
    }
    const QRectF outline = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::white, 0));
    painter->drawRect(outline);
    painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
    painter->drawRect(outline);
}
