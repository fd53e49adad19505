// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelatedareaitem.h"

#include "pixelation.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <utility>

PixelatedAreaItem::PixelatedAreaItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setPen(Qt::NoPen);
    setBrush(Qt::NoBrush);
    // Only the blocks of the exposed part are worked out.
    setFlag(ItemUsesExtendedStyleOption);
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

void PixelatedAreaItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRect area = pictureArea();
    if (!source.isNull() && !area.isEmpty()) {
        paintBlocks(painter, area, option->exposedRect);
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

void PixelatedAreaItem::paintBlocks(QPainter *painter, const QRect &area, const QRectF &exposed)
{
    // The picture's pixels that are exposed, widened to whole blocks.
    const QRectF exposedPixels = mapRectToScene(exposed);
    const QRect needed = QRect(QPoint(int(std::floor(exposedPixels.left())), int(std::floor(exposedPixels.top()))),
                               QPoint(int(std::ceil(exposedPixels.right())), int(std::ceil(exposedPixels.bottom()))))
                             .intersected(area);
    if (needed.isEmpty()) {
        return;
    }
    const int firstColumn = (needed.left() - area.left()) / block;
    const int lastColumn = (needed.right() - area.left()) / block;
    const int left = area.left() + firstColumn * block;
    const int right = std::min(area.right(), area.left() + (lastColumn + 1) * block - 1);
    const QPointF origin = blocksOrigin(area) - QPointF(area.topLeft());
    // A row of blocks at a time: the row stays in the processor's cache on its
    // way to the painter instead of passing through a picture of the whole area.
    for (int row = (needed.top() - area.top()) / block; area.top() + row * block <= needed.bottom(); ++row) {
        const int top = area.top() + row * block;
        const QRect rowArea(QPoint(left, top), QPoint(right, std::min(area.bottom(), top + block - 1)));
        blockRow = Pixelation::pixelated(source, rowArea, block, std::move(blockRow));
        painter->drawImage(origin + QPointF(rowArea.topLeft()), blockRow);
    }
}
