// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clippeddropshadoweffect.h"

#include "drawrecording.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <memory>

// Qt's blur, the one its drop shadow filter uses.
Q_DECL_IMPORT void qt_blurImage(QPainter *painter, QImage &blurImage, qreal radius, bool quality, bool alphaOnly, int transposed = 0);

namespace
{
// Device pixels per unit of the scene where the painter paints.
qreal deviceScale(const QPainter *painter)
{
    const QTransform transform = painter->deviceTransform();
    return std::sqrt(std::abs(transform.determinant()));
}

// The shadow as the plain effect draws it, with its offset and blur counted in
// the scene's units however many device pixels a unit covers: the plain effect
// counts them in the device's logical pixels, so that on a view showing the
// picture at its device pixels, or zoomed, the shadow would differ from the
// saved one. Drawn with the painter's world transform reset, as the plain one.
void drawScaledShadow(QPainter *painter,
                      const QPoint &deviceOffset,
                      const QPixmap &source,
                      const QPointF &offset,
                      qreal blurRadius,
                      const QColor &colour,
                      qreal scale)
{
    QPixmap plainSource = source;
    plainSource.setDevicePixelRatio(1);
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(0);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setCompositionMode(QPainter::CompositionMode_Source);
        shadowPainter.drawPixmap(offset * scale, plainSource);
    }
    QImage blurred(shadow.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.fill(0);
    {
        QPainter blurPainter(&blurred);
        qt_blurImage(&blurPainter, shadow, blurRadius * scale, false, true);
    }
    {
        QPainter colourPainter(&blurred);
        colourPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        colourPainter.fillRect(blurred.rect(), colour);
    }
    blurred.setDevicePixelRatio(source.devicePixelRatio());
    const QTransform transform = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(deviceOffset, blurred);
    painter->drawPixmap(deviceOffset, source);
    painter->setWorldTransform(transform);
}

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
    // One device pixel to a unit of the scene: the plain effect's shadow is the saved one.
    const qreal scale = deviceScale(painter);
    const bool plain = std::abs(scale - 1) < 1e-9 && source.devicePixelRatio() == 1;
    const auto drawShadow = [&](QPainter *target) {
        if (plain) {
            QGraphicsDropShadowEffect::draw(target);
        } else {
            drawScaledShadow(target, deviceOffset, source, offset(), blurRadius(), color(), scale);
        }
    };
    const ShadowDraws *draws = keptShadows().object(this);
    std::unique_ptr<ShadowDraws> fresh;
    if (!draws || draws->source != source.cacheKey()) {
        fresh = std::make_unique<ShadowDraws>();
        fresh->recording.leaveOut(source.cacheKey());
        {
            QPainter recorder(&fresh->recording);
            drawShadow(&recorder);
        }
        if (!fresh->recording.isComplete()) {
            keptShadows().remove(this);
            drawShadow(painter);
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
