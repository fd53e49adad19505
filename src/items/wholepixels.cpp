// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "wholepixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace
{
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
    if (!isWhole(mapped.left()) || !isWhole(mapped.top()) || !isWhole(mapped.right()) || !isWhole(mapped.bottom())) {
        return QRect();
    }
    return mapped.toRect();
}

QRegion WholePixels::repainted(const QPainter &painter)
{
    const QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    // From the coordinates without the world transform to the device's.
    const QTransform toDevice = painter.worldTransform().inverted() * painter.deviceTransform();
    if (clip.isEmpty() || toDevice.type() > QTransform::TxTranslate || !isWhole(toDevice.dx()) || !isWhole(toDevice.dy())) {
        return QRegion();
    }
    return clip.translated(-int(toDevice.dx()), -int(toDevice.dy()));
}

QRegion WholePixels::repaintedPart(const QPainter &painter, const QRegion &region)
{
    const QRegion all = repainted(painter);
    return all.isEmpty() ? region : region.intersected(all);
}
