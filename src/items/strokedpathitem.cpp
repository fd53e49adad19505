// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "strokedpathitem.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>

// Draws a path that is hit on its stroke alone and can blend by multiplying.
StrokedPathItem::StrokedPathItem(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
{
}

void StrokedPathItem::setMultiplying(bool multiplying)
{
    this->multiplying = multiplying;
    update();
}

bool StrokedPathItem::isMultiplying() const
{
    return multiplying;
}

QPainterPath StrokedPathItem::shape() const
{
    // The stroker takes width, caps, joins and dashes from the pen, so the area that is hit
    // follows the pen.
    QPainterPathStroker stroker(pen());
    return stroker.createStroke(path());
}

void StrokedPathItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (multiplying) {
        // Saved so that the multiply mode does not leak into items painted afterwards.
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Multiply);
        QGraphicsPathItem::paint(painter, option, widget);
        painter->restore();
        return;
    }
    QGraphicsPathItem::paint(painter, option, widget);
}
