// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "scale.h"
#include "vistrelgraphicsitem.h"

#include <QColor>
#include <QLineF>

class StrokedPathItem;

/**
 * A straight line with round ends, dragged from one end to the other and
 * reshaped by a handle on either end; with Shift held it keeps to steps of
 * 15°. Its "size" is its width, 2 to 14 pixels of the picture.
 */
class LineGraphicsItem : public VistrelGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Scale size READ scale WRITE setScale)

public:
    static constexpr double sizeMinimum = 2.0;
    static constexpr double sizeMaximum = 14.0;
    static constexpr double sizePivot = 5.0;

    Q_INVOKABLE explicit LineGraphicsItem(QGraphicsItem *parent = nullptr);

    // From the first point to the second.
    void createShape(const QPointF &first, const QPointF &second) override;
    VistrelGraphicsItem *copy() const override;
    QVariant shapeState() const override;
    void setShapeState(const QVariant &state) override;
    // The line itself takes the pointer, not the rectangle around it.
    QPainterPath shape() const override;

    virtual void setColor(const QColor &color);
    virtual QColor color() const;
    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;

    // The line in the item's coordinates.
    QLineF line() const;
    HandleGraphicsItem *startHandle() const;
    HandleGraphicsItem *endHandle() const;

private Q_SLOTS:
    void updateStart(QPointF newStart);
    void updateEnd(QPointF newEnd);

private:
    StrokedPathItem *strokeItem() const;
    void setLine(const QLineF &line);

    HandleGraphicsItem *start;
    HandleGraphicsItem *end;
    QLineF shown;
    QColor currentColor;
    double width = sizePivot;
};
