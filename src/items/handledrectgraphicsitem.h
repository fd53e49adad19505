// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "vistrelgraphicsitem.h"

/**
 * An item shaped as a rectangle that is dragged out and reshaped through four
 * corner handles.
 *
 * A rectangle with a side not greater than zero is refused, so the item keeps
 * its last good shape.
 */
class HandledRectGraphicsItem : public VistrelGraphicsItem
{
    Q_OBJECT

public:
    void createShape(const QPointF &first, const QPointF &second) override;
    QVariant shapeState() const override;
    void setShapeState(const QVariant &state) override;

    virtual QRectF rect() const = 0;
    virtual void setRect(const QRectF &rect) = 0;
    // Applies a rectangle unless it is degenerate, and puts the handles on its corners.
    virtual void updateRect(const QRectF &rect);

    void updateHandlesPosition();

protected:
    HandledRectGraphicsItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent);

    QPointF topLeftScenePos() const;
    QPointF bottomRightScenePos() const;

private Q_SLOTS:
    void updateTopLeft(QPointF newPos);
    void updateTopRight(QPointF newPos);
    void updateBottomLeft(QPointF newPos);
    void updateBottomRight(QPointF newPos);

private:
    void moveCorner(Qt::Corner corner, const QPointF &scenePos);

    HandleGraphicsItem *topLeftHandle;
    HandleGraphicsItem *topRightHandle;
    HandleGraphicsItem *bottomLeftHandle;
    HandleGraphicsItem *bottomRightHandle;
};
