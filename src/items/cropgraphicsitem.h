// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "handledrectgraphicsitem.h"

#include <QGraphicsRectItem>

/**
 * The frame of a crop: a rectangle dragged out on the picture, moved by
 * dragging it and reshaped by its corner handles, which show as long as the
 * frame does. It is not an annotation: it is never selected, and it is
 * drawn on views only, never into the final picture.
 */
class CropGraphicsItem : public HandledRectGraphicsItem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CropGraphicsItem(QGraphicsItem *parent = nullptr);

    void createShape(const QPointF &first, const QPointF &second) override;
    VistrelGraphicsItem *copy() const override;

    QRectF rect() const override;
    void setRect(const QRectF &rect) override;

    // The frame in the scene, in whole pixels within @p picture; empty when it holds none of it.
    QRect croppedPixels(const QRectF &picture) const;

private:
    // A dashed outline, light and dark so it shows on any picture; on views only.
    class Outline : public QGraphicsRectItem
    {
    public:
        void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    };

    Outline *outline() const;
};
