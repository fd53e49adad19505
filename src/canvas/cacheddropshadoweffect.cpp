// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "cacheddropshadoweffect.h"

#include <QPaintDevice>
#include <QPainter>

CachedDropShadowEffect::CachedDropShadowEffect(QObject *parent)
    : QGraphicsDropShadowEffect(parent)
{
    connect(this, &QGraphicsDropShadowEffect::colorChanged, this, &CachedDropShadowEffect::invalidate);
    connect(this, &QGraphicsDropShadowEffect::blurRadiusChanged, this, &CachedDropShadowEffect::invalidate);
    connect(this, &QGraphicsDropShadowEffect::offsetChanged, this, &CachedDropShadowEffect::invalidate);
    connect(this, &QGraphicsEffect::enabledChanged, this, &CachedDropShadowEffect::invalidate);
}

void CachedDropShadowEffect::setShadowLeftOut(bool leftOut)
{
    shadowLeftOut = leftOut;
}

void CachedDropShadowEffect::draw(QPainter *painter)
{
    if (shadowLeftOut) {
        drawSource(painter);
        return;
    }
    if (blurRadius() <= 0 && offset().isNull()) {
        QGraphicsDropShadowEffect::draw(painter);
        return;
    }
    const QPaintDevice *device = painter->device();
    const QSize deviceSize = device ? QSize(device->width(), device->height()) : QSize();
    const QTransform transform = painter->worldTransform();

    if (!valid || transform != renderedTransform || deviceSize != renderedDeviceSize) {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, PadToEffectiveBoundingRect);
        if (source.isNull()) {
            return;
        }
        rendered = QPixmap(source.size());
        rendered.setDevicePixelRatio(source.devicePixelRatio());
        rendered.fill(Qt::transparent);
        {
            // The plain effect draws in device coordinates from the given
            // offset; the window maps that area onto the cached pixmap.
            QPainter cachePainter(&rendered);
            cachePainter.setWindow(QRect(offset, source.size() / source.devicePixelRatio()));
            cachePainter.setViewport(QRect(QPoint(0, 0), source.size() / source.devicePixelRatio()));
            QGraphicsDropShadowEffect::draw(&cachePainter);
        }
        renderedOffset = offset;
        renderedTransform = transform;
        renderedDeviceSize = deviceSize;
        valid = true;
    }

    painter->setWorldTransform(QTransform());
    painter->drawPixmap(renderedOffset, rendered);
    painter->setWorldTransform(transform);
}

void CachedDropShadowEffect::sourceChanged(ChangeFlags flags)
{
    invalidate();
    QGraphicsDropShadowEffect::sourceChanged(flags);
}

void CachedDropShadowEffect::invalidate()
{
    valid = false;
    rendered = QPixmap();
}
