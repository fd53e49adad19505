// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelrows.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace
{
// A stripe smaller than this costs more to hand to a thread than it saves.
constexpr qint64 minStripePixels = 256 * 1024;
// Past a few threads the memory bus, not the work, sets the pace.
constexpr int maxStripes = 8;
}

namespace PixelRows
{
void inStripes(int rows, int width, const std::function<void(int first, int count)> &work)
{
    if (rows <= 0 || width <= 0) {
        return;
    }
    const qint64 byPixels = qint64(rows) * width / minStripePixels;
    // Most calls (a strip of a drag's repaint) are one stripe: they are done
    // before asking for the thread count, which reads a file each time.
    if (byPixels < 2 || rows < 2) {
        work(0, rows);
        return;
    }
    static const int threads = QThread::idealThreadCount();
    const int stripes = int(std::clamp<qint64>(std::min<qint64>({byPixels, qint64(rows), qint64(threads), qint64(maxStripes)}), 1, maxStripes));
    const auto stripe = [&](int index) {
        const int first = int(qint64(rows) * index / stripes);
        const int end = int(qint64(rows) * (index + 1) / stripes);
        work(first, end - first);
    };
    QSemaphore done;
    int started = 0;
    for (int index = 1; index < stripes; ++index) {
        // A pool busy with other work gets none of this: the stripe is done here.
        if (QThreadPool::globalInstance()->tryStart([&stripe, &done, index] {
                stripe(index);
                done.release();
            })) {
            ++started;
        } else {
            stripe(index);
        }
    }
    stripe(0);
    done.acquire(started);
}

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
    forEachRowInStripes<QRgb>(source, inside, target, inside.topLeft() + shift, 4, [bytes](const QRgb *in, QRgb *out) {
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
