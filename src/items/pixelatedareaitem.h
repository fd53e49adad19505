// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "summedarea.h"

#include <QGraphicsRectItem>
#include <QImage>
#include <QPoint>
#include <QRect>

/**
 * The shape of a Pixelate item: its rectangle shows the picture under it in
 * square blocks, lined up with the picture's pixels, and the selection
 * outline while its item is selected.
 *
 * The blocks are worked out for the exposed part whenever it is painted, so
 * moving and reshaping show them live.
 */
class PixelatedAreaItem : public QGraphicsRectItem
{
public:
    explicit PixelatedAreaItem(QGraphicsItem *parent = nullptr);

    void setPicture(const QImage &picture);
    QImage picture() const;
    void setBlockSize(int size);
    int blockSize() const;

    // The picture's pixels the rectangle covers.
    QRect pictureArea() const;

    QRectF boundingRect() const override;
    // The blocks, where they are opaque: over a picture without alpha, whole.
    QPainterPath opaqueArea() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Where the blocks of the given picture area are drawn, in this item's coordinates.
    QPointF blocksOrigin(const QRect &area) const;

    // The blocks of the part of the picture area that is exposed, painted at their place.
    void paintBlocks(QPainter *painter, const QRect &area, const QRectF &exposed);
    // The blocks of an area in a picture without alpha, where the painter
    // without its world transform has the picture's pixels at the given offset.
    void paintOpaqueBlocks(QPainter *painter, const QRect &blocksArea, const QPoint &offset);
    // The pixels of the given part of a row of the blocks in means, whose first column starts at blocksLeft.
    void fillBlockRow(const QRect &rowArea, int row, int blocksLeft, QImage::Format format);

    // The selection outline: a dashed line over a white one.
    void paintOutline(QPainter *painter);
    // Whether the block means come from the sums of the picture: while the
    // selected item moves; the sums are made again when it leaves them.
    bool sumsWhileMoving(const QRect &area, const QRect &blocksArea);

    // Blocks from this size on are filled one by one rather than drawn in rows.
    static constexpr int fillsFrom = 16;

    // How far around the area the sums reach, and how many pixels at most they cover.
    static constexpr int summedMargin = 128;
    static constexpr qint64 largestSummedArea = 4 * 1024 * 1024;

    QImage source;
    int block = 12;
    SummedArea summedArea;
    QRect lastArea;
    // The means of the blocks being painted, and the pixels of one row of
    // them: their memory is used again at the next paint.
    QImage means;
    QImage blockRow;
};
