// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "wholepixels.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace
{
// Tells whether drawing over a rectangle fills whole device pixels exactly: the painter may shift
// only by whole pixels, and the mapped edges must be whole too, or the result is a null rectangle.
bool isWhole(qreal value)
{
    return value == std::round(value);
}
}

QRect WholePixels::deviceRect(const QPainter &painter, const QRectF &rect)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate || !isWhole(device.dx()) || !isWhole(device.dy())) {
        return QRect();
    }
    const QRectF mapped = painter.worldTransform().mapRect(rect);
    // Even with a whole shift of 3, a left edge at 2.5 lands on 5.5 and is refused.
    if (!isWhole(mapped.left()) || !isWhole(mapped.top()) || !isWhole(mapped.right()) || !isWhole(mapped.bottom())) {
        return QRect();
    }
    return mapped.toRect();
}
