// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelatedareaitem.h"

#include "pixelation.h"
#include "wholepixels.h"

#include <QGraphicsScene>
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

PixelatedAreaItem::PixelatedAreaItem()
{
    // Only the blocks of the exposed part are worked out.
    setFlag(ItemUsesExtendedStyleOption);
    setAcceptedMouseButtons(Qt::NoButton);
}

void PixelatedAreaItem::setPicture(const QImage &picture)
{
    source = picture;
    reach(QRectF(picture.rect()));
    repaint(pixelsOf(shownArea));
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
    repaint(pixelsOf(shownArea));
}

int PixelatedAreaItem::blockSize() const
{
    return block;
}

void PixelatedAreaItem::setArea(const QRectF &area, bool showOutline)
{
    if (area == shownArea && showOutline == outlined) {
        return;
    }
    // The pixels both areas cover show the same blocks.
    QRegion changed = QRegion(pixelsOf(shownArea)).xored(QRegion(pixelsOf(area)));
    if (outlined) {
        changed += outlinePixels(shownArea);
    }
    if (showOutline) {
        changed += outlinePixels(area);
    }
    shownArea = area;
    outlined = showOutline;
    reach(area);
    repaint(changed);
}

QRect PixelatedAreaItem::pictureArea() const
{
    return pixelsOf(shownArea);
}

QRect PixelatedAreaItem::pixelsOf(const QRectF &area)
{
    return QRect(QPoint(qRound(area.left()), qRound(area.top())), QPoint(qRound(area.right()) - 1, qRound(area.bottom()) - 1));
}

QRegion PixelatedAreaItem::outlinePixels(const QRectF &area)
{
    // The outline is a line of one device pixel over the area's edges.
    const QRectF inner = area.adjusted(2, 2, -2, -2);
    QRegion pixels(area.adjusted(-2, -2, 2, 2).toAlignedRect());
    if (inner.isValid()) {
        pixels -= QRegion(inner.toAlignedRect());
    }
    return pixels;
}

void PixelatedAreaItem::repaint(const QRegion &part)
{
    if (!scene()) {
        return;
    }
    for (const QRect &rect : part) {
        scene()->update(mapRectToScene(QRectF(rect)));
    }
}

void PixelatedAreaItem::reach(const QRectF &area)
{
    const QRectF wanted = area.adjusted(-2, -2, 2, 2);
    if (bounds.contains(wanted)) {
        return;
    }
    prepareGeometryChange();
    bounds |= wanted.adjusted(-spareReach, -spareReach, spareReach, spareReach);
}

QRectF PixelatedAreaItem::boundingRect() const
{
    return bounds;
}

QPainterPath PixelatedAreaItem::shape() const
{
    return QPainterPath();
}

QPainterPath PixelatedAreaItem::opaqueArea() const
{
    QPainterPath opaque;
    const QRect area = pictureArea();
    // The blocks are the means of opaque pixels when they all come from a picture without alpha.
    if (!area.isEmpty() && source.format() == QImage::Format_RGB32 && source.rect().contains(area)) {
        opaque.addRect(QRectF(area));
    }
    return opaque;
}

void PixelatedAreaItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRect area = pictureArea();
    if (!source.isNull() && !area.isEmpty()) {
        paintBlocks(painter, area, option->exposedRect);
    }
    if (outlined) {
        paintOutline(painter);
    }
}

void PixelatedAreaItem::paintOutline(QPainter *painter)
{
    const auto draw = [&] {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::white, 0));
        painter->drawRect(shownArea);
        painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter->drawRect(shownArea);
    };
    // Stroked through a clip of several rectangles, each pixel of the
    // outline is looked up in it; the same strokes clipped to each
    // rectangle in turn give the same pixels for a fraction of the work.
    const QRegion repainted = WholePixels::repainted(*painter);
    const QRect reach = WholePixels::toPixels(*painter).mapRect(shownArea.adjusted(-1, -1, 1, 1)).toAlignedRect();
    if (repainted.isEmpty()) {
        draw();
        return;
    }
    for (const QRect &part : repainted) {
        if (!part.intersects(reach)) {
            continue;
        }
        painter->save();
        {
            const WholePixels::DevicePainting devicePixels(*painter);
            painter->setClipRect(part, Qt::IntersectClip);
        }
        draw();
        painter->restore();
    }
}

void PixelatedAreaItem::paintBlocks(QPainter *painter, const QRect &area, const QRectF &exposed)
{
    // The picture's pixels that are exposed; outside the picture the blocks are transparent.
    const QRect needed = QRect(QPoint(int(std::floor(exposed.left())), int(std::floor(exposed.top()))),
                               QPoint(int(std::ceil(exposed.right())), int(std::ceil(exposed.bottom()))))
                             .intersected(area)
                             .intersected(source.rect());
    if (needed.isEmpty()) {
        return;
    }
    const QTransform device = WholePixels::toPixels(*painter);
    if (!isWholeShift(device)) {
        // Mapped and blended by the painter.
        paintBlocksOver(painter, needed, QPoint());
        return;
    }
    // Each repainted rectangle apart: while the area moves they are thin
    // strips along its edges, whose blocks are few.
    const QPoint offset = device.map(QPointF(0, 0)).toPoint();
    const WholePixels::DevicePainting devicePixels(*painter);
    const QRegion parts = WholePixels::repaintedPart(*painter, needed.translated(offset));
    WholePixels::drawPerRectangle(*painter, parts, [&](const QRect &part) {
        paintBlocksOver(painter, part.translated(-offset), offset);
    });
}

void PixelatedAreaItem::paintBlocksOver(QPainter *painter, const QRect &pixels, const QPoint &offset)
{
    // The whole blocks over the pixels, cut short by the picture's edges.
    const QRect blocks = Pixelation::blocksAround(pixels, block).intersected(source.rect());
    means = Pixelation::blockMeans(source, blocks, block, std::move(means));
    // Large blocks are filled one by one, which writes each pixel once; it
    // keeps to whole pixels only without a transform.
    const bool filled = block >= fillsFrom && means.format() == QImage::Format_RGB32 && WholePixels::toPixels(*painter).type() == QTransform::TxNone;
    for (int row = 0; row < means.height(); ++row) {
        const int top = std::max(pixels.top(), blocks.top() + row * block);
        const int bottom = std::min(pixels.bottom(), blocks.top() + (row + 1) * block - 1);
        if (filled) {
            const auto line = reinterpret_cast<const QRgb *>(means.constScanLine(row));
            for (int column = 0; column < means.width(); ++column) {
                const int left = std::max(pixels.left(), blocks.left() + column * block);
                const int right = std::min(pixels.right(), blocks.left() + (column + 1) * block - 1);
                painter->fillRect(QRect(QPoint(left, top), QPoint(right, bottom)).translated(offset), QColor(line[column]));
            }
        } else {
            // Small ones a row at a time: the row stays in the processor's cache on its way to the painter.
            const QRect rowArea(QPoint(pixels.left(), top), QPoint(pixels.right(), bottom));
            fillBlockRow(rowArea, row, blocks.left());
            painter->drawImage(rowArea.topLeft() + offset, blockRow);
        }
    }
}

void PixelatedAreaItem::fillBlockRow(const QRect &rowArea, int row, int blocksLeft)
{
    if (blockRow.size() != rowArea.size() || blockRow.format() != means.format()) {
        blockRow = QImage(rowArea.size(), means.format());
    }
    const int offset = rowArea.left() - blocksLeft;
    auto firstLine = reinterpret_cast<QRgb *>(blockRow.scanLine(0));
    Pixelation::fillBlockLine(firstLine, reinterpret_cast<const QRgb *>(means.constScanLine(row)) + offset / block, offset % block, rowArea.width(), block);
    const qsizetype bytes = qsizetype(rowArea.width()) * sizeof(QRgb);
    for (int y = 1; y < rowArea.height(); ++y) {
        std::memcpy(blockRow.scanLine(y), firstLine, bytes);
    }
}
