// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "handledrectgraphicsitem.h"
#include "scale.h"

#include <QColor>

/**
 * What boxes and ellipses share: the corner-handled rectangle with an outline
 * colour and an outline width.
 *
 * The outline width lives in the shape item's pen.
 */
class AbstractGraphicsRectItem : public HandledRectGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Scale size READ scale WRITE setScale)

public:
    static constexpr double sizeMinimum = 3.0;
    static constexpr double sizeMaximum = 12.0;
    static constexpr double sizePivot = 5.0;
    static constexpr int colorPenWidth = 5;

    VistrelGraphicsItem *copy() const override;

    virtual void setColor(const QColor &color);
    virtual QColor color() const;
    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;

protected:
    AbstractGraphicsRectItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent);

    // Gives another item this one's colour, size and rectangle in scene coordinates.
    void copyInto(AbstractGraphicsRectItem *item) const;

private:
    QColor currentColor;
};
