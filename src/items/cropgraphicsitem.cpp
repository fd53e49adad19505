// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "cropgraphicsitem.h"

#include <QPainter>
#include <QPen>

#include <cmath>

CropGraphicsItem::CropGraphicsItem(QGraphicsItem *parent)
    : HandledRectGraphicsItem(new Outline, parent)
{
    setFlag(ItemIsSelectable, false);
    shapeItem()->setGraphicsEffect(nullptr);
    // Outline::paint sets its own pens; having none here keeps the bounding rectangle from growing
    // by half a pen width.
    shapeItem()->setPen(Qt::NoPen);
}

void CropGraphicsItem::createShape(const QPointF &first, const QPointF &second)
{
    HandledRectGraphicsItem::createShape(first, second);
    showHandles();
}

VistrelGraphicsItem *CropGraphicsItem::copy() const
{
    auto *item = new CropGraphicsItem;
    item->createShape(topLeftScenePos(), bottomRightScenePos());
    return item;
}

QRectF CropGraphicsItem::rect() const
{
    return outline()->rect();
}

void CropGraphicsItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    outline()->setRect(rect);
}

QRect CropGraphicsItem::croppedPixels(const QRectF &picture) const
{
    const QRectF frame = mapRectToScene(rect()) & picture;
    if (frame.isEmpty()) {
        return QRect();
    }
    // The edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21. QRect includes its
    // bottom right pixel, hence the subtracted one, which leaves pixels 10 to 20, 11 in all. A
    // sliver from 10.1 to 10.4 rounds to 10 on both sides and gives an empty rectangle.
    const QPoint topLeft(int(std::lround(frame.left())), int(std::lround(frame.top())));
    const QPoint bottomRight(int(std::lround(frame.right())), int(std::lround(frame.bottom())));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

CropGraphicsItem::Outline *CropGraphicsItem::outline() const
{
    return static_cast<Outline *>(shapeItem());
}

void CropGraphicsItem::Outline::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    // A rendering of the scene has no widget: the frame is not part of the picture.
    if (!widget) {
        return;
    }
    painter->setBrush(Qt::NoBrush);
    // Width 0 makes a cosmetic pen, one device pixel wide at any zoom. The white line shows
    // through the gaps of the black dashes drawn over it.
    painter->setPen(QPen(Qt::white, 0));
    painter->drawRect(rect());
    painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
    painter->drawRect(rect());
}
