// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPointF>
#include <QRectF>

// The rectangle rules of the box-like items, free of any item.
namespace RectGeometry
{
// The normalised rectangle with the two points as opposite corners, or a null rectangle
// when they share an x or a y.
QRectF spannedRect(const QPointF &first, const QPointF &second);

// Whether a rectangle may be given to an item: both sides greater than zero.
bool isUsable(const QRectF &rect);

// The rectangle with one corner moved to a point and the opposite corner kept. The result is
// not normalised: a corner dragged onto or across the opposite edge gives a side <= 0.
QRectF withCornerAt(const QRectF &rect, Qt::Corner corner, const QPointF &point);
}
