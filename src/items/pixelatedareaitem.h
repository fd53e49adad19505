// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QRect>
#include <QRectF>

/**
 * What a Pixelate item shows: the picture in square blocks over the item's
 * rectangle, and its selection outline. It is painted apart from the item,
 * in the picture's coordinates (its position is the picture's top-left
 * corner in the scene), just below the item in the stack.
 *
 * The blocks lie on a grid of the whole picture, each the mean of the
 * picture's pixels in it, and the rectangle shows the part of them it
 * covers. So when the rectangle moves or changes, only the pixels its edges
 * cross change, and only they are painted again; an item's own repaints
 * would all be one rectangle, the whole area.
 *
 * A QGraphicsObject so that its Pixelate item can tell whether the scene
 * has already deleted it.
 */
class PixelatedAreaItem : public QGraphicsObject
{
    Q_OBJECT

public:
    PixelatedAreaItem();

    void setPicture(const QImage &picture);
    QImage picture() const;
    void setBlockSize(int size);
    int blockSize() const;
    // The rectangle in the scene, and whether its selection outline shows.
    void setArea(const QRectF &area, bool outlined);

    QRectF boundingRect() const override;
    // None: the Pixelate item takes the pointer.
    QPainterPath shape() const override;
    // The blocks, where they are opaque: over a picture without alpha, whole.
    QPainterPath opaqueArea() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The picture's pixels the rectangle covers.
    QRect pictureArea() const;
    static QRect pixelsOf(const QRectF &area);
    // The pixels the outline of an area may touch.
    static QRegion outlinePixels(const QRectF &area);

    // Repaints the given part of the scene, each of its rectangles apart.
    void repaint(const QRegion &part);
    // Grows the bounding rectangle to take in the area with room to spare.
    void reach(const QRectF &area);

    // The blocks over the exposed part of the area.
    void paintBlocks(QPainter *painter, const QRect &area, const QRectF &exposed);
    // The blocks over the given pixels of the picture, painted at the given
    // offset in the painter's coordinates.
    void paintBlocksOver(QPainter *painter, const QRect &pixels, const QPoint &offset);
    // The pixels of the given part of a row of the blocks in means, whose first column starts at blocksLeft.
    void fillBlockRow(const QRect &rowArea, int row, int blocksLeft);

    // The selection outline: a dashed line over a white one.
    void paintOutline(QPainter *painter);

    // Blocks from this size on are filled one by one rather than drawn in rows.
    static constexpr int fillsFrom = 16;
    // How far the bounding rectangle reaches beyond the picture and the area.
    static constexpr int spareReach = 512;

    QImage source;
    int block = 12;
    QRectF shownArea;
    bool outlined = false;
    QRectF bounds;
    // The means of the blocks being painted, and the pixels of one row of
    // them: their memory is used again at the next paint.
    QImage means;
    QImage blockRow;
};
