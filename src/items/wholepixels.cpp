// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "wholepixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace
{
// Relates a painter's coordinates to device pixels, so that callers can paint exact pixels and
// only those being repainted. Both queries build on toPixels() and accept whole-pixel shifts
// alone; otherwise they return an empty result, which callers must read as "no exact answer" or
// "repaint all".
bool isWhole(qreal value)
{
    return value == std::round(value);
}
}

QTransform WholePixels::toPixels(const QPainter &painter)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return ratio == 1.0 ? painter.worldTransform() : painter.worldTransform() * QTransform::fromScale(ratio, ratio);
}

QRect WholePixels::deviceRect(const QPainter &painter, const QRectF &rect)
{
    const QTransform pixels = toPixels(painter);
    // At a ratio of 2 an unscaled painter fails here, while one under DevicePainting passes, its
    // 1/2 cancelling the 2.
    if (pixels.type() > QTransform::TxTranslate || !isWhole(pixels.dx()) || !isWhole(pixels.dy())) {
        return QRect();
    }
    const QRectF mapped = pixels.mapRect(rect);
    if (!isWhole(mapped.left()) || !isWhole(mapped.top()) || !isWhole(mapped.right()) || !isWhole(mapped.bottom())) {
        return QRect();
    }
    return mapped.toRect();
}

QRegion WholePixels::repainted(const QPainter &painter)
{
    const QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    // The clip lies in the pixels of what the painting goes to (a widget's
    // window): from there to the device's own pixels.
    const QTransform toDevice = toPixels(painter).inverted() * painter.deviceTransform();
    // An unusable mapping counts as everything being repainted, so nothing is missed.
    if (clip.isEmpty() || toDevice.type() > QTransform::TxTranslate || !isWhole(toDevice.dx()) || !isWhole(toDevice.dy())) {
        return QRegion();
    }
    // The transform leads from device to clip, so its shift is taken off: for a widget at (30, 40)
    // in its window, (35, 45) becomes (5, 5).
    return clip.translated(-int(toDevice.dx()), -int(toDevice.dy()));
}

QRegion WholePixels::repaintedPart(const QPainter &painter, const QRegion &region)
{
    const QRegion all = repainted(painter);
    return all.isEmpty() ? region : region.intersected(all);
}

WholePixels::DevicePainting::DevicePainting(QPainter &painter)
    : painter(painter)
    , world(painter.worldTransform())
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Replaces the world transform instead of adding to it; at a ratio of 2, x = 10 becomes 5 and
    // lands on pixel 10.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
}

WholePixels::DevicePainting::~DevicePainting()
{
    painter.setWorldTransform(world);
}
