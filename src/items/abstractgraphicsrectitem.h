// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "scale.h"
#include "vistrelgraphicsitem.h"

#include <QColor>

/**
 * What boxes and ellipses share: a rectangle reshaped through four corner
 * handles, an outline colour and an outline width.
 *
 * The outline width lives in the shape item's pen. A rectangle with a side not
 * greater than zero is refused, so the item keeps its last good shape.
 */
class AbstractGraphicsRectItem : public VistrelGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Scale size READ scale WRITE setScale)

public:
    static constexpr double sizeMinimum = 3.0;
    static constexpr double sizeMaximum = 12.0;
    static constexpr double sizePivot = 5.0;
    static constexpr int colorPenWidth = 5;

    void createShape(const QPointF &first, const QPointF &second) override;
    VistrelGraphicsItem *copy() const override;

    virtual void setColor(const QColor &color);
    virtual QColor color() const;
    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;
    virtual QRectF rect() const = 0;
    virtual void setRect(const QRectF &rect) = 0;
    // Applies a rectangle unless it is degenerate, and puts the handles on its corners.
    virtual void updateRect(const QRectF &rect);

    void updateHandlesPosition();

protected:
    AbstractGraphicsRectItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent);

    // Gives another item this one's colour, size and rectangle in scene coordinates.
    void copyInto(AbstractGraphicsRectItem *item) const;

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
    QColor currentColor;
};
