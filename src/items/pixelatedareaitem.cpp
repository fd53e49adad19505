// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelatedareaitem.h"

#include "pixelation.h"
#include "wholepixels.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// Whether the transform only moves by whole pixels.
bool isWholeShift(const QTransform &transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx()) && transform.dy() == std::round(transform.dy());
}
}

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
    summedArea.clear();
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
        paintOutline(painter);
    }
}

void PixelatedAreaItem::paintOutline(QPainter *painter)
{
    const QRectF outline = rect();
    const auto draw = [&] {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::white, 0));
        painter->drawRect(outline);
        painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter->drawRect(outline);
    };
    // Stroked through a clip of several rectangles, each pixel of the
    // outline is looked up in it; the same strokes clipped to each
    // rectangle in turn give the same pixels for a fraction of the work.
    const QRegion repainted = WholePixels::repainted(*painter);
    const QTransform world = painter->worldTransform();
    const QRect reach = world.mapRect(outline.adjusted(-1, -1, 1, 1)).toAlignedRect();
    if (repainted.isEmpty()) {
        draw();
        return;
    }
    for (const QRect &part : repainted) {
        if (!part.intersects(reach)) {
            continue;
        }
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setClipRect(part, Qt::IntersectClip);
        painter->setWorldTransform(world);
        draw();
        painter->restore();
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
    const QPoint first((needed.left() - area.left()) / block, (needed.top() - area.top()) / block);
    const QPoint last((needed.right() - area.left()) / block, (needed.bottom() - area.top()) / block);
    const QRect blocksArea = QRect(area.topLeft() + first * block, area.topLeft() + (last + QPoint(1, 1)) * block - QPoint(1, 1)).intersected(area);
    means = sumsWhileMoving(area, blocksArea) ? summedArea.blockMeans(blocksArea, block, std::move(means))
                                              : Pixelation::blockMeans(source, blocksArea, block, std::move(means));
    // Outside the picture the blocks are transparent.
    const QRect drawn = blocksArea.intersected(source.rect());
    if (drawn.isEmpty()) {
        return;
    }
    const QPointF origin = blocksOrigin(area) - QPointF(area.topLeft());
    const QTransform toPicture = QTransform::fromTranslate(origin.x(), origin.y());
    if (means.format() == QImage::Format_RGB32 && isWholeShift(toPicture * painter->deviceTransform()) && isWholeShift(toPicture * painter->worldTransform())) {
        paintOpaqueBlocks(painter, blocksArea, (toPicture * painter->worldTransform()).map(QPointF(0, 0)).toPoint());
        return;
    }
    // Rows of blocks drawn as pictures: the painter maps and blends them.
    for (int row = 0; row < means.height(); ++row) {
        const int top = std::max(drawn.top(), blocksArea.top() + row * block);
        const int bottom = std::min(drawn.bottom(), blocksArea.top() + (row + 1) * block - 1);
        if (top > bottom) {
            continue;
        }
        const QRect rowArea(QPoint(drawn.left(), top), QPoint(drawn.right(), bottom));
        fillBlockRow(rowArea, row, blocksArea.left(), means.format());
        painter->drawImage(origin + QPointF(rowArea.topLeft()), blockRow);
    }
}

bool PixelatedAreaItem::sumsWhileMoving(const QRect &area, const QRect &blocksArea)
{
    const bool moved = area != lastArea;
    lastArea = area;
    if (!parentItem() || !parentItem()->isSelected() || source.format() != QImage::Format_RGB32 || block > SummedArea::largestBlock) {
        summedArea.clear();
        return false;
    }
    if (summedArea.covers(blocksArea)) {
        return true;
    }
    // Sums are worth making for an area that moves: around it, for the next moves too.
    const QRect around = blocksArea.adjusted(-summedMargin, -summedMargin, summedMargin, summedMargin).intersected(source.rect());
    if (!moved || !around.contains(blocksArea) || qint64(around.width()) * around.height() > largestSummedArea) {
        return false;
    }
    summedArea.build(source, around);
    return summedArea.covers(blocksArea);
}

void PixelatedAreaItem::paintOpaqueBlocks(QPainter *painter, const QRect &blocksArea, const QPoint &offset)
{
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    const QRegion parts = WholePixels::repaintedPart(*painter, blocksArea.translated(offset));
    WholePixels::drawPerRectangle(*painter, parts, [&](const QRect &clip) {
        const QRect part = clip.translated(-offset);
        const int firstRow = (part.top() - blocksArea.top()) / block;
        const int lastRow = (part.bottom() - blocksArea.top()) / block;
        const int firstColumn = (part.left() - blocksArea.left()) / block;
        const int lastColumn = (part.right() - blocksArea.left()) / block;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int top = blocksArea.top() + row * block;
            const int bottom = std::min(blocksArea.bottom(), top + block - 1);
            if (block >= fillsFrom) {
                // Large blocks are filled one by one, which writes each pixel once.
                const auto line = reinterpret_cast<const QRgb *>(means.constScanLine(row));
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    const int left = blocksArea.left() + column * block;
                    const QRect rect(QPoint(left, top), QPoint(std::min(blocksArea.right(), left + block - 1), bottom));
                    painter->fillRect(rect.intersected(part).translated(offset), QColor(line[column]));
                }
            } else {
                // Small ones a row at a time: the row stays in the processor's cache on its way to the painter.
                const QRect rowArea = QRect(QPoint(part.left(), top), QPoint(part.right(), bottom)).intersected(part);
                fillBlockRow(rowArea, row, blocksArea.left(), QImage::Format_RGB32);
                painter->drawImage(rowArea.topLeft() + offset, blockRow);
            }
        }
    });
    painter->setWorldTransform(world);
}

void PixelatedAreaItem::fillBlockRow(const QRect &rowArea, int row, int blocksLeft, QImage::Format format)
{
    if (blockRow.size() != rowArea.size() || blockRow.format() != format) {
        blockRow = QImage(rowArea.size(), format);
    }
    const int offset = rowArea.left() - blocksLeft;
    auto firstLine = reinterpret_cast<QRgb *>(blockRow.scanLine(0));
    Pixelation::fillBlockLine(firstLine, reinterpret_cast<const QRgb *>(means.constScanLine(row)) + offset / block, offset % block, rowArea.width(), block);
    const qsizetype bytes = qsizetype(rowArea.width()) * sizeof(QRgb);
    for (int y = 1; y < rowArea.height(); ++y) {
        std::memcpy(blockRow.scanLine(y), firstLine, bytes);
    }
}
