// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "rectgeometry.h"

#include <QtMath>

namespace RectGeometry
{
// Computes rectangles from corner points, as when one is drawn or resized by a corner, and tells
// whether the outcome has a real extent.
QRectF spannedRect(const QPointF &first, const QPointF &second)
{
    const qreal dx = second.x() - first.x();
    const qreal dy = second.y() - first.y();
    if (dx == 0 || dy == 0) {
        return QRectF(0, 0, 0, 0);
    }
    return QRectF(qMin(first.x(), second.x()), qMin(first.y(), second.y()), qAbs(dx), qAbs(dy));
}

bool isUsable(const QRectF &rect)
{
    // A side that is not a number fails the comparison too.
    return rect.width() > 0 && rect.height() > 0;
}

QRectF withCornerAt(const QRectF &rect, Qt::Corner corner, const QPointF &point)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    const qreal px = point.x();
    const qreal py = point.y();
    switch (corner) {
    case Qt::TopLeftCorner:
        // The far edge stays put: with x 10 and width 20, moving the corner to 35 gives width -5,
        // and the right edge is still 30.
        return QRectF(px, py, w - (px - x), h - (py - y));
    case Qt::TopRightCorner:
        return QRectF(x, py, px - x, h - (py - y));
    case Qt::BottomLeftCorner:
        return QRectF(px, y, w - (px - x), py - y);
    case Qt::BottomRightCorner:
        return QRectF(x, y, px - x, py - y);
    }
    return rect;
}
}
