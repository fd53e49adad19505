// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clippeddropshadoweffect.h"

#include "drawrecording.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <memory>

namespace
{
// The draws of a shadow made from one rendering of its item.
struct ShadowDraws {
    DrawRecording recording;
    qint64 source = 0;
    QPoint offset;
};

// The shadows of the items painted last, up to 64 MB in all (costs in kB).
QCache<const ClippedDropShadowEffect *, ShadowDraws> &keptShadows()
{
    static QCache<const ClippedDropShadowEffect *, ShadowDraws> shadows(64 * 1024);
    return shadows;
}
}

ClippedDropShadowEffect::ClippedDropShadowEffect(QObject *parent)
    : QGraphicsDropShadowEffect(parent)
{
    connect(this, &QGraphicsDropShadowEffect::colorChanged, this, &ClippedDropShadowEffect::forgetShadow);
    connect(this, &QGraphicsDropShadowEffect::blurRadiusChanged, this, &ClippedDropShadowEffect::forgetShadow);
    connect(this, &QGraphicsDropShadowEffect::offsetChanged, this, &ClippedDropShadowEffect::forgetShadow);
}

ClippedDropShadowEffect::~ClippedDropShadowEffect()
{
    forgetShadow();
}

void ClippedDropShadowEffect::draw(QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (engine) {
        // The system clip is the region being repainted, in device coordinates.
        const QRect deviceRect = painter->deviceTransform().mapRect(boundingRect()).toAlignedRect();
        if (!shadowReachesClip(deviceRect, engine->systemClip())) {
            return;
        }
    }
    if (blurRadius() <= 0 && offset().isNull()) {
        QGraphicsDropShadowEffect::draw(painter);
        return;
    }
    // The plain effect draws from this rendering, which the scene keeps (same
    // cache key) while the item moves by whole device pixels, with a new offset.
    QPoint deviceOffset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &deviceOffset, PadToEffectiveBoundingRect);
    if (source.isNull()) {
        return;
    }
    const ShadowDraws *draws = keptShadows().object(this);
    std::unique_ptr<ShadowDraws> fresh;
    if (!draws || draws->source != source.cacheKey()) {
        fresh = std::make_unique<ShadowDraws>();
        fresh->recording.leaveOut(source.cacheKey());
        {
            QPainter recorder(&fresh->recording);
            QGraphicsDropShadowEffect::draw(&recorder);
        }
        if (!fresh->recording.isComplete()) {
            keptShadows().remove(this);
            QGraphicsDropShadowEffect::draw(painter);
            return;
        }
        fresh->source = source.cacheKey();
        fresh->offset = deviceOffset;
        draws = fresh.get();
    }

    const QTransform transform = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    draws->recording.replay(painter, deviceOffset - draws->offset, source);
    painter->setWorldTransform(transform);

    if (fresh) {
        const int cost = int(fresh->recording.size() / 1024) + 1;
        if (cost <= keptShadows().maxCost()) {
            keptShadows().insert(this, fresh.release(), cost);
        } else {
            keptShadows().remove(this);
        }
    }
}

void ClippedDropShadowEffect::forgetShadow()
{
    keptShadows().remove(this);
}

bool shadowReachesClip(const QRect &deviceRect, const QRegion &deviceClip)
{
    return deviceClip.isEmpty() || deviceClip.intersects(deviceRect.adjusted(-1, -1, 1, 1));
}
