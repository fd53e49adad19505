// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "freehandgraphicsitem.h"

#include "items_debug.h"
#include "strokedpathitem.h"
#include "strokepath.h"

#include <QPen>

namespace
{
// shapeState writes under these keys and setShapeState reads them back, so both must use the same
// ones.
constexpr char samplesKey[] = "samples";
constexpr char straightKey[] = "straight";
}

FreehandGraphicsItem::FreehandGraphicsItem(StrokedPathItem *stroke, const Scale &widths, QGraphicsItem *parent)
    : VistrelGraphicsItem(stroke, parent)
    , widths(widths)
{
    // The stroke starts at the pivot width, whatever value the given scale holds.
    this->widths.setValue(widths.pivot());
    stroke->setPen(QPen(QBrush(Qt::black), this->widths.value(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void FreehandGraphicsItem::createShape(const QPointF &first, const QPointF &second)
{
    // A call adds one sample to those gathered so far, and the first point counts only while there
    // are none: the first call leaves two samples, the next three. Samples are gathered while
    // constrained too, though only a straight line is drawn then.
    QPolygonF next = points;
    if (next.isEmpty()) {
        next.append(mapFromScene(first));
    }
    next.append(mapFromScene(second));
    setStroke(next, isConstrained());
    setCreated();
}

VistrelGraphicsItem *FreehandGraphicsItem::copy() const
{
    auto *item = qobject_cast<FreehandGraphicsItem *>(metaObject()->newInstance());
    if (!item) {
        qCWarning(VISTREL_ITEMS) << "cannot copy" << metaObject()->className() << "without an invokable constructor";
        return nullptr;
    }
    item->setColor(color());
    item->setScale(scale());
    // setStroke maps nothing, so the samples are handed over in scene coordinates, which are also
    // the local ones of a new item at the scene's origin. As this goes round createShape,
    // setCreated has to be called here.
    item->setStroke(mapToScene(points), straight);
    item->setCreated();
    return item;
}

QVariant FreehandGraphicsItem::shapeState() const
{
    QVariantMap state;
    state.insert(QLatin1String(samplesKey), QVariant::fromValue(points));
    state.insert(QLatin1String(straightKey), straight);
    return state;
}

void FreehandGraphicsItem::setShapeState(const QVariant &state)
{
    const QVariantMap values = state.toMap();
    // A state lacking these keys reads as no samples and not straight.
    setStroke(values.value(QLatin1String(samplesKey)).value<QPolygonF>(), values.value(QLatin1String(straightKey)).toBool());
}

QPainterPath FreehandGraphicsItem::shape() const
{
    return strokeItem()->shape();
}

void FreehandGraphicsItem::setColor(const QColor &color)
{
    currentColor = color;
    QPen pen = strokeItem()->pen();
    pen.setBrush(QBrush(color));
    strokeItem()->setPen(pen);
}

QColor FreehandGraphicsItem::color() const
{
    return currentColor;
}

void FreehandGraphicsItem::setScale(const Scale &scale)
{
    widths.setValue(scale.value(widths.min(), widths.max(), widths.pivot()));
    QPen pen = strokeItem()->pen();
    pen.setWidthF(widths.value());
    // A wider pen enlarges the item's bounds, so the scene has to be told before the pen changes.
    prepareGeometryChange();
    strokeItem()->setPen(pen);
}

Scale FreehandGraphicsItem::scale() const
{
    return widths;
}

QPolygonF FreehandGraphicsItem::samples() const
{
    return points;
}

bool FreehandGraphicsItem::isStraight() const
{
    return straight;
}

double FreehandGraphicsItem::width() const
{
    return widths.value();
}

StrokedPathItem *FreehandGraphicsItem::strokeItem() const
{
    return static_cast<StrokedPathItem *>(shapeItem());
}

void FreehandGraphicsItem::setStroke(const QPolygonF &samples, bool straight)
{
    points = samples;
    this->straight = straight;
    QPainterPath path;
    // Samples (0,0), (5,3), (10,0) draw a line from (0,0) to (10,0), while all three stay in
    // points for copies and saved states. A single sample has no second end and takes the other
    // branch.
    if (straight && points.size() > 1) {
        path.moveTo(points.first());
        path.lineTo(points.last());
    } else {
        path = StrokePath::smoothed(points);
    }
    prepareGeometryChange();
    strokeItem()->setPath(path);
}
