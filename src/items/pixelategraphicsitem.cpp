// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelategraphicsitem.h"

#include "pixelatedareaitem.h"
#include "pixelation.h"

#include <QtGlobal>

PixelateGraphicsItem::PixelateGraphicsItem(QGraphicsItem *parent)
    : HandledRectGraphicsItem(new PixelatedAreaItem, parent)
{
    // A shadow would show the hidden area's outline and cost a blur of it on every move.
    shapeItem()->setGraphicsEffect(nullptr);
}

VistrelGraphicsItem *PixelateGraphicsItem::copy() const
{
    auto *item = new PixelateGraphicsItem;
    item->setScale(scale());
    item->setPicture(areaItem()->picture());
    item->createShape(topLeftScenePos(), bottomRightScenePos());
    return item;
}

void PixelateGraphicsItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The area item draws the blocks and the selection outline.
}

QRectF PixelateGraphicsItem::rect() const
{
    return areaItem()->rect();
}

void PixelateGraphicsItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    areaItem()->setRect(rect);
}

void PixelateGraphicsItem::setScale(const Scale &scale)
{
    const double value = scale.value(Pixelation::smallestBlock, Pixelation::largestBlock, sizePivot);
    areaItem()->setBlockSize(qBound(Pixelation::smallestBlock, qRound(value), Pixelation::largestBlock));
}

Scale PixelateGraphicsItem::scale() const
{
    Scale result(Pixelation::smallestBlock, Pixelation::largestBlock, sizePivot);
    result.setValue(areaItem()->blockSize());
    return result;
}

int PixelateGraphicsItem::blockSize() const
{
    return areaItem()->blockSize();
}

void PixelateGraphicsItem::setPicture(const QImage &picture)
{
    areaItem()->setPicture(picture);
}

PixelatedAreaItem *PixelateGraphicsItem::areaItem() const
{
    return static_cast<PixelatedAreaItem *>(shapeItem());
}
