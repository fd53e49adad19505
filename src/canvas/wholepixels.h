// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QRect>
#include <QRectF>

class QPainter;

namespace WholePixels
{
// The device rectangle a painter fills when it draws over the given rectangle
// of its current coordinates, or a null rectangle unless the painter only
// shifts them by whole device pixels and the rectangle's edges land on pixel
// edges: only then does drawing there touch exactly the pixels inside.
QRect deviceRect(const QPainter &painter, const QRectF &rect);
}
