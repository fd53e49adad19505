// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "scale.h"
#include "vistrelgraphicsitem.h"

#include <QColor>
#include <QFont>
#include <QString>

class QGraphicsEllipseItem;
class QGraphicsPathItem;

/**
 * A filled circle with a white number in it, placed by a click.
 *
 * The number is drawn as a text outline whose font is scaled until the
 * number's larger dimension is about the side of the square inscribed in the
 * circle. It has no handles.
 */
class NumberedItem : public VistrelGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Scale size READ scale WRITE setScale)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    Q_PROPERTY(int number READ number WRITE setNumber)

public:
    static constexpr double sizeMinimum = 25.0;
    static constexpr double sizeMaximum = 80.0;

    Q_INVOKABLE explicit NumberedItem(QGraphicsItem *parent = nullptr);

    // The first call centres the circle on the first point, later calls on the second.
    void createShape(const QPointF &first, const QPointF &second) override;
    bool isDynamicShape() const override;
    VistrelGraphicsItem *copy() const override;
    QVariant shapeState() const override;
    void setShapeState(const QVariant &state) override;

    virtual void setColor(const QColor &color);
    virtual QColor color() const;
    virtual void setScale(const Scale &scale);
    virtual Scale scale() const;
    virtual void setFont(const QFont &font);
    virtual QFont font() const;
    virtual void setNumber(int number);
    virtual int number() const;

    void createRect(const QPointF &centre);
    void fitText(const QString &text, const QRectF &rect);
    float fontScaleFactor(const QString &text, const QFont &font, const QRectF &rect) const;
    void drawText(const QString &text, const QFont &font, const QRectF &rect);

    QGraphicsPathItem *textPathItem() const;

private:
    QGraphicsEllipseItem *ellipseItem() const;

    QGraphicsPathItem *textPath;
    double width = 42.5;
    double height = 42.5;
    QString numberText;
    QFont baseFont;
};
