// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelatedareaitem.h"

#include "pixelation.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <utility>

PixelatedAreaItem::PixelatedAreaItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setPen(Qt::NoPen);
    setBrush(Qt::NoBrush);
}

void PixelatedAreaItem::setPicture(const QImage &picture)
{
    source = picture;
    update();
}

QImage PixelatedAreaItem::picture() const
{
    return source;
}

void PixelatedAreaItem::setBlockSize(int size)
{
    if (size == block) {
        return;
    }
    block = size;
    update();
}

int PixelatedAreaItem::blockSize() const
{
    return block;
}

QRect PixelatedAreaItem::pictureArea() const
{
    const QRectF area = mapRectToScene(rect());
    return QRect(QPoint(qRound(area.left()), qRound(area.top())), QPoint(qRound(area.right()) - 1, qRound(area.bottom()) - 1));
}

QRectF PixelatedAreaItem::boundingRect() const
{
    // The blocks lie on whole pixels, up to half a pixel off the rectangle.
    return rect().adjusted(-1, -1, 1, 1);
}

QPainterPath PixelatedAreaItem::opaqueArea() const
{
    QPainterPath opaque;
    const QRect area = pictureArea();
    // The blocks are the means of opaque pixels when they all come from a picture without alpha.
    if (!area.isEmpty() && source.format() == QImage::Format_RGB32 && source.rect().contains(area)) {
        opaque.addRect(QRectF(blocksOrigin(area), QSizeF(area.size())));
    }
    return opaque;
}

QPointF PixelatedAreaItem::blocksOrigin(const QRect &area) const
{
    return mapFromScene(QPointF(area.topLeft()));
}

void PixelatedAreaItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRect area = pictureArea();
    if (!source.isNull() && !area.isEmpty()) {
        if (area != blocksArea || block != blocksSize || source.cacheKey() != blocksSource) {
            blocks = Pixelation::pixelated(source, area, block, std::move(blocks));
            blocksArea = area;
            blocksSize = block;
            blocksSource = source.cacheKey();
        }
        painter->drawImage(blocksOrigin(area), blocks);
    }

    if (parentItem() && parentItem()->isSelected()) {
        const QRectF outline = rect();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::white, 0));
        painter->drawRect(outline);
        painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter->drawRect(outline);
    }
}
