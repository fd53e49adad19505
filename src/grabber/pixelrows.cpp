// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelrows.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace PixelRows
{
void copy(const QImage &source, const QRect &part, QImage *target, const QPoint &at)
{
    if (source.depth() != 32 || !target || target->depth() != 32) {
        return;
    }
    const QPoint shift = at - part.topLeft();
    const QRect inside = part.intersected(source.rect()).intersected(target->rect().translated(-shift));
    if (inside.isEmpty()) {
        return;
    }
    const size_t bytes = size_t(inside.width()) * 4;
    forEachRow<QRgb>(source, inside, target, inside.topLeft() + shift, 4, [bytes](const QRgb *in, QRgb *out) {
        std::memcpy(out, in, bytes);
    });
}

void fill(QImage *target, const QRect &rect, QRgb pixel)
{
    if (!target || target->depth() != 32) {
        return;
    }
    const QRect inside = rect.intersected(target->rect());
    if (inside.isEmpty()) {
        return;
    }
    const int width = inside.width();
    // The target is its own source: only its row addresses are read.
    forEachRow<QRgb>(*target, inside, target, inside.topLeft(), 4, [width, pixel](const QRgb *, QRgb *out) {
        std::fill_n(out, width, pixel);
    });
}

QImage *directTarget(QPainter *painter, const QRect &target, const QSize &size, QPoint *at)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || !engine->paintDevice() || engine->paintDevice()->devType() != QInternal::Image) {
        return nullptr;
    }
    auto *pixels = static_cast<QImage *>(engine->paintDevice());
    const QTransform toPixels = painter->deviceTransform();
    const QRectF mapped = toPixels.mapRect(QRectF(target));
    const QRect into = mapped.toAlignedRect();
    if (pixels->depth() != 32 || !pixels->isDetached() || toPixels.type() > QTransform::TxScale || into.size() != size || QRectF(into) != mapped) {
        return nullptr;
    }
    *at = into.topLeft();
    return pixels;
}
}
