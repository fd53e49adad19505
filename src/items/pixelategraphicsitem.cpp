// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelategraphicsitem.h"

#include "pixelatedareaitem.h"
#include "pixelation.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QtGlobal>

// Pairs a rectangle that takes the pointer but paints nothing with a separate item that paints the
// blocks. The blocks are not a child, so changes of position, rotation, selection, height,
// visibility and scene reach them through itemChange(). The rectangle and picture setters and most
// of those changes end in showArea(), which hands over the rectangle in the picture's coordinates.
// The scene may delete the blocks first, so outside placeBlocks() the pointer is tested before
// use.
PixelateGraphicsItem::PixelateGraphicsItem(QGraphicsItem *parent)
    : HandledRectGraphicsItem(new QGraphicsRectItem, parent)
    , blocks(new PixelatedAreaItem)
{
    // A shadow would show the hidden area's outline and cost a blur of it on every move.
    shapeItem()->setGraphicsEffect(nullptr);
    shapeItem()->setPen(Qt::NoPen);
    // Painting nothing, the item and its rectangle are left out of the
    // repaints when they move; the rectangle still takes the pointer.
    shapeItem()->setFlag(ItemHasNoContents);
    setFlag(ItemHasNoContents);
    setFlag(ItemSendsGeometryChanges);
}

PixelateGraphicsItem::~PixelateGraphicsItem()
{
    // Null if the scene deleted the blocks first, and then this does nothing.
    delete blocks;
}

VistrelGraphicsItem *PixelateGraphicsItem::copy() const
{
    auto *item = new PixelateGraphicsItem;
    item->setScale(scale());
    // The same picture at the same origin gives the copy the same block grid.
    item->setPicture(picture(), pictureOrigin());
    item->createShape(topLeftScenePos(), bottomRightScenePos());
    return item;
}

QRectF PixelateGraphicsItem::rect() const
{
    return rectItem()->rect();
}

void PixelateGraphicsItem::setRect(const QRectF &rect)
{
    // The scene has to hear of the change while the old bounds still hold.
    prepareGeometryChange();
    rectItem()->setRect(rect);
    showArea();
}

void PixelateGraphicsItem::setScale(const Scale &scale)
{
    const double value = scale.value(Pixelation::smallestBlock, Pixelation::largestBlock, sizePivot);
    if (blocks) {
        // The carried value is not clamped, so it is rounded and bounded here: 47 becomes 40.
        blocks->setBlockSize(qBound(Pixelation::smallestBlock, qRound(value), Pixelation::largestBlock));
    }
}

Scale PixelateGraphicsItem::scale() const
{
    Scale result(Pixelation::smallestBlock, Pixelation::largestBlock, sizePivot);
    result.setValue(blockSize());
    return result;
}

int PixelateGraphicsItem::blockSize() const
{
    return blocks ? blocks->blockSize() : qRound(sizePivot);
}

void PixelateGraphicsItem::setPicture(const QImage &picture, const QPointF &origin)
{
    if (blocks) {
        blocks->setPos(origin);
        blocks->setPicture(picture);
        showArea();
    }
}

QImage PixelateGraphicsItem::picture() const
{
    return blocks ? blocks->picture() : QImage();
}

QPointF PixelateGraphicsItem::pictureOrigin() const
{
    return blocks ? blocks->pos() : QPointF();
}

QVariant PixelateGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant result = HandledRectGraphicsItem::itemChange(change, value);
    if (!blocks) {
        return result;
    }
    switch (change) {
    case ItemPositionHasChanged:
    case ItemRotationHasChanged:
    case ItemSelectedHasChanged:
        // The blocks' area depends on the item's scene mapping, so a move or turn needs it worked
        // out again.
        showArea();
        break;
    case ItemZValueHasChanged:
        // Of the same height, the blocks stay below in the order they were placed.
        blocks->setZValue(zValue());
        break;
    case ItemVisibleHasChanged:
        blocks->setVisible(isVisible());
        break;
    case ItemSceneHasChanged:
        placeBlocks(value.value<QGraphicsScene *>());
        break;
    default:
        break;
    }
    return result;
}

QGraphicsRectItem *PixelateGraphicsItem::rectItem() const
{
    return static_cast<QGraphicsRectItem *>(shapeItem());
}

void PixelateGraphicsItem::showArea()
{
    if (blocks) {
        // With the picture's origin at (100, 50), a scene corner at (110, 70) becomes (10, 20). A
        // rotated rectangle gives its upright bounding rectangle.
        blocks->setArea(blocks->mapRectFromScene(mapRectToScene(rect())), isSelected());
    }
}

void PixelateGraphicsItem::placeBlocks(QGraphicsScene *scene)
{
    if (blocks->scene() == scene) {
        return;
    }
    if (blocks->scene()) {
        // Removal hands ownership back, so without a new scene the destructor still has the blocks
        // to delete.
        blocks->scene()->removeItem(blocks);
    }
    if (scene) {
        scene->addItem(blocks);
        blocks->setZValue(zValue());
        blocks->setVisible(isVisible());
        // Orders only siblings of equal height, hence the z value copied above.
        blocks->stackBefore(this);
    }
}
