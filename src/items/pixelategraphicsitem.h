// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "handledrectgraphicsitem.h"
#include "scale.h"

#include <QImage>
#include <QPointer>

class QGraphicsRectItem;
class PixelatedAreaItem;

/**
 * The Pixelate annotation: a dragged rectangle that shows the captured
 * picture under it in square blocks of its mean colours.
 *
 * The blocks come from the picture itself, not from what other items draw:
 * items below it in the stack are covered, items above it stay on top. Its
 * "size" is the block size, 6 to 40 pixels of the picture. It casts no shadow.
 *
 * The item itself paints nothing: what it shows is a PixelatedAreaItem it
 * keeps just below itself in its scene, which only repaints what a move or a
 * new rectangle changes.
 */
class PixelateGraphicsItem : public HandledRectGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(Scale size READ scale WRITE setScale)

public:
    static constexpr double sizePivot = 12.0;

    Q_INVOKABLE explicit PixelateGraphicsItem(QGraphicsItem *parent = nullptr);
    ~PixelateGraphicsItem() override;

    VistrelGraphicsItem *copy() const override;

    QRectF rect() const override;
    void setRect(const QRectF &rect) override;

    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;
    int blockSize() const;

    // The picture the blocks are made of, with its top-left corner at @p origin
    // in the scene: the canvas gives it its captured picture, which a crop
    // moves, so that the blocks stay as they were.
    void setPicture(const QImage &picture, const QPointF &origin = QPointF());
    QImage picture() const;
    QPointF pictureOrigin() const;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QGraphicsRectItem *rectItem() const;
    // Tells the blocks where the rectangle lies and whether it is selected.
    void showArea();
    // Puts the blocks in the item's scene, just below it.
    void placeBlocks(QGraphicsScene *scene);

    // Gone only when its scene has deleted it first, on the way to this item.
    QPointer<PixelatedAreaItem> blocks;
};
