// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "numbereditem.h"

#include "clippeddropshadoweffect.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPen>
#include <QtMath>

// Shows a number as a filled text outline inside a circle. The setters for size, font and number
// only store their values until the shape is created; from then on they lay the number out again
// at once. Layout runs from fitText(), which picks a font size for the square inside the circle,
// to drawText(), which centres the outline there. The text is a child of the ellipse and so
// follows it.
NumberedItem::NumberedItem(QGraphicsItem *parent)
    : VistrelGraphicsItem(new QGraphicsEllipseItem, parent)
{
    auto *textShadow = new ClippedDropShadowEffect;
    textShadow->setColor(QColor(63, 63, 63, 190));
    textShadow->setBlurRadius(7);
    textShadow->setOffset(3, 3);

    const QBrush white(Qt::white);
    textPath = new QGraphicsPathItem(shapeItem());
    // A pen of width 0 is cosmetic: it stays one pixel wide at any zoom.
    QPen pen(white, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    textPath->setPen(pen);
    textPath->setBrush(white);
    textPath->setGraphicsEffect(textShadow);

    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(shapeItem()->graphicsEffect())) {
        shadow->setOffset(3, 3);
    }
}

void NumberedItem::createShape(const QPointF &first, const QPointF &second)
{
    if (isCreated()) {
        createRect(second);
        return;
    }
    createRect(first);
    setCreated();
}

bool NumberedItem::isDynamicShape() const
{
    return false;
}

VistrelGraphicsItem *NumberedItem::copy() const
{
    const QPointF centre = shapeItem()->mapToScene(ellipseItem()->rect().center());
    auto *item = new NumberedItem;
    item->setColor(color());
    item->setScale(scale());
    item->setFont(font());
    item->setNumber(number());
    // The new item is not created yet, so only the first point counts and the second is a filler.
    // Setting the properties beforehand means the number is laid out once.
    item->createShape(centre, QPointF(0, 0));
    return item;
}

QVariant NumberedItem::shapeState() const
{
    // The rectangle covers position and size only; colour, font and number are not part of the
    // state.
    return ellipseItem()->rect();
}

void NumberedItem::setShapeState(const QVariant &state)
{
    const QRectF rect = state.toRectF();
    prepareGeometryChange();
    ellipseItem()->setRect(rect);
    fitText(numberText, rect);
}

void NumberedItem::setColor(const QColor &color)
{
    const QBrush brush(color);
    shapeItem()->setPen(QPen(brush, 1));
    shapeItem()->setBrush(brush);
}

QColor NumberedItem::color() const
{
    return shapeItem()->brush().color();
}

void NumberedItem::setScale(const Scale &scale)
{
    const double value = scale.value(sizeMinimum, sizeMaximum, (sizeMinimum + sizeMaximum) * 0.5);
    width = value;
    height = value;
    if (!isCreated()) {
        return;
    }
    QRectF rect = ellipseItem()->rect();
    // The left and top edges stay put, so growing from 40 to 60 moves the centre by 10 to the
    // right and down.
    rect.setWidth(value);
    rect.setHeight(value);
    prepareGeometryChange();
    ellipseItem()->setRect(rect);
    fitText(numberText, rect);
}

Scale NumberedItem::scale() const
{
    Scale result(sizeMinimum, sizeMaximum);
    result.setValue(width);
    return result;
}

void NumberedItem::setFont(const QFont &font)
{
    baseFont = font;
    if (isCreated()) {
        fitText(numberText, ellipseItem()->rect());
    }
}

QFont NumberedItem::font() const
{
    return baseFont;
}

void NumberedItem::setNumber(int number)
{
    numberText = QString::number(number);
    if (isCreated()) {
        fitText(numberText, ellipseItem()->rect());
    }
}

int NumberedItem::number() const
{
    return numberText.toInt();
}

void NumberedItem::createRect(const QPointF &centre)
{
    // A centre at (100, 100) with the default size of 42.5 gives a rectangle starting at (78.75,
    // 78.75).
    const QRectF rect(centre.x() - width / 2, centre.y() - height / 2, width, height);
    prepareGeometryChange();
    ellipseItem()->setRect(rect);
    fitText(numberText, rect);
}

void NumberedItem::fitText(const QString &text, const QRectF &rect)
{
    // Works on a copy: each fit starts from the base font, so repeated fits don't accumulate
    // scaling.
    QFont font = baseFont;
    // The side of the inscribed square is the diameter times the root of one half: about 28.3 for
    // a circle of 40.
    const double side = std::sqrt(rect.width() * rect.width() * 0.5);
    const QRectF inner(rect.x() + rect.width() / 2 - side / 2, rect.y() + rect.height() / 2 - side / 2, side, side);
    const float factor = fontScaleFactor(text, font, inner);
    // Text that overflows is shrunk, and text is enlarged only when it could grow by more than a
    // quarter. A factor of 1.1 leaves the font alone; a factor of 2 turns 12 points into 24.
    if (factor < 1.0f || factor > 1.25f) {
        // A font sized in pixels reports a point size of -1, so it is scaled by its pixel size
        // instead, never below 1.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * factor);
        } else if (font.pixelSize() > 0) {
            font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
        }
    }
    drawText(text, font, inner);
}

float NumberedItem::fontScaleFactor(const QString &text, const QFont &font, const QRectF &rect) const
{
    const QRect bounds = QFontMetrics(font).tightBoundingRect(text);
    const int w = bounds.width();
    const int h = bounds.height();
    // Nothing to fit (an empty text has no ink): keep the font as it is.
    if (w <= 0 && h <= 0) {
        return 1.0f;
    }
    // The larger dimension decides, and it is above zero after the check. The rectangle is square,
    // so its width serves for both.
    return float(rect.width() / (w >= h ? w : h));
}

void NumberedItem::drawText(const QString &text, const QFont &font, const QRectF &rect)
{
    QPainterPath path;
    // Winding fill keeps overlapping glyph contours solid, where the default odd-even rule would
    // cut holes.
    path.setFillRule(Qt::WindingFill);
    if (!text.isEmpty()) {
        const QFontMetrics metrics(font);
        const QRect bounds = metrics.tightBoundingRect(text);
        // Taking off the first glyph's left bearing centres the ink itself: with the centre at 50,
        // ink 10 wide and a bearing of 1, the text starts at 44 and its ink at 45.
        const double x = rect.x() + rect.width() / 2 - bounds.width() / 2.0 - metrics.leftBearing(text.at(0));
        // addText() takes the baseline, so it goes half the ink's height below the centre, which
        // suits digits as they stand on it.
        const double y = rect.y() + rect.height() / 2 - bounds.height() / 2.0 + bounds.height();
        path.addText(QPointF(x, y), font, text);
    }
    // Also set for an empty text, which clears the previous outline.
    textPath->setPath(path);
}

QGraphicsPathItem *NumberedItem::textPathItem() const
{
    return textPath;
}

QGraphicsEllipseItem *NumberedItem::ellipseItem() const
{
    return static_cast<QGraphicsEllipseItem *>(shapeItem());
}
