// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "boxgraphicsitem.h"

#include <QGraphicsRectItem>

// Backs the box with a QGraphicsRectItem that also stores its rectangle. The constructor hands
// that item to the base, which is what lets boxItem() cast unchecked.
BoxGraphicsItem::BoxGraphicsItem(QGraphicsItem *parent)
    : AbstractGraphicsRectItem(new QGraphicsRectItem, parent)
{
}

QRectF BoxGraphicsItem::rect() const
{
    return boxItem()->rect();
}

void BoxGraphicsItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    boxItem()->setRect(rect);
}

QGraphicsRectItem *BoxGraphicsItem::boxItem() const
{
    return static_cast<QGraphicsRectItem *>(shapeItem());
}
