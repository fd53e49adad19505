// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "scale.h"
#include "vistrelgraphicsitem.h"

#include <QColor>
#include <QPolygonF>

class StrokedPathItem;

/**
 * A stroke drawn by hand: it follows the pointer from the press, smoothed,
 * with round ends; while Shift is held it goes straight from where it began
 * to the pointer. Its "size" is the stroke's width in pixels of the picture.
 */
class FreehandGraphicsItem : public VistrelGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Scale size READ scale WRITE setScale)

public:
    // Each call adds the second point to the stroke; the first call starts it at the first.
    void createShape(const QPointF &first, const QPointF &second) override;
    VistrelGraphicsItem *copy() const override;
    QVariant shapeState() const override;
    void setShapeState(const QVariant &state) override;
    // The stroke itself takes the pointer, not the rectangle around it.
    QPainterPath shape() const override;

    virtual void setColor(const QColor &color);
    virtual QColor color() const;
    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;

    // The pointer's positions, in the item's coordinates, and whether the stroke goes straight.
    QPolygonF samples() const;
    bool isStraight() const;
    double width() const;

protected:
    FreehandGraphicsItem(StrokedPathItem *stroke, const Scale &widths, QGraphicsItem *parent);

    StrokedPathItem *strokeItem() const;

private:
    void setStroke(const QPolygonF &samples, bool straight);

    QPolygonF points;
    bool straight = false;
    QColor currentColor;
    // The range of the width, with the width as its value.
    Scale widths;
};
