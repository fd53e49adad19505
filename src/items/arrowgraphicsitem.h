// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "scale.h"
#include "vistrelgraphicsitem.h"

#include <QColor>
#include <QPainterPath>

class QGraphicsPathItem;

/**
 * The arrow annotation, dragged from its tail to its head.
 *
 * One filled outline built in its own frame; the item sits at the head point,
 * rotated towards the tail-head direction, with a handle on either end.
 */
class ArrowGraphicsItem : public VistrelGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Scale size READ scale WRITE setScale)

public:
    Q_INVOKABLE explicit ArrowGraphicsItem(QGraphicsItem *parent = nullptr);

    // The first point is the tail, the second the head; while constrained the
    // arrow keeps to steps of 15°, as it does when an end is dragged with Shift.
    void createShape(const QPointF &first, const QPointF &second) override;
    VistrelGraphicsItem *copy() const override;
    QVariant shapeState() const override;
    void setShapeState(const QVariant &state) override;

    virtual void setColor(const QColor &color);
    virtual QColor color() const;
    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;

    double calculateAngle(const QPointF &from, const QPointF &to) const;
    QPainterPath createArrow(const QPointF &tail, const QPointF &head, double size) const;
    void setArrow(const QPainterPath &path, const QPointF &pos, double angle);

    HandleGraphicsItem *headHandle() const;
    HandleGraphicsItem *tailHandle() const;

private Q_SLOTS:
    void updateHead(QPointF newHead);
    void updateTail(QPointF newTail);

private:
    QGraphicsPathItem *pathItem() const;

    HandleGraphicsItem *head;
    HandleGraphicsItem *tail;
    double size = 1.0;
    double sizeMinimum = 0.625;
    double sizeMaximum = 2.0;
    double sizePivot = 1.0;
};
