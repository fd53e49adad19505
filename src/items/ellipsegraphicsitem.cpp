// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "ellipsegraphicsitem.h"

#include <QGraphicsEllipseItem>

// Supplies the base class's rectangle from a QGraphicsEllipseItem, whose own rect is the only copy
// kept here.
EllipseGraphicsItem::EllipseGraphicsItem(QGraphicsItem *parent)
    : AbstractGraphicsRectItem(new QGraphicsEllipseItem, parent)
{
}

QRectF EllipseGraphicsItem::rect() const
{
    return ellipseItem()->rect();
}

void EllipseGraphicsItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    ellipseItem()->setRect(rect);
}

QGraphicsEllipseItem *EllipseGraphicsItem::ellipseItem() const
{
    // Valid because the constructor passes a QGraphicsEllipseItem as the shape.
    return static_cast<QGraphicsEllipseItem *>(shapeItem());
}
