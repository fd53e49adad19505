// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "cacheddropshadoweffect.h"

#include "wholepixels.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QWidget>

// Renders the source with its shadow once into a pixmap and draws later paints from it, as long as
// valid is set and the world transform and device size are still the same. A change of the source
// or of the effect's properties drops the pixmap. An opaque source is painted alone the first time
// it shows on a widget, and a second paint is scheduled to add the shadow; after that the pixmap
// gives only the surroundings and the source paints itself.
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

void CachedDropShadowEffect::setOpaqueSource(QGraphicsItem *source)
{
    // Only the pointer is kept: the item has to live as long as it is set here, since drawing
    // calls its boundingRect and paint.
    opaqueSource = source;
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

    // Nothing sets shownOnScreen back, so the paint without a shadow happens once in the effect's
    // life.
    const QRect opaque = opaqueSource && !shownOnScreen ? WholePixels::deviceRect(*painter, opaqueSource->boundingRect()) : QRect();
    if (!opaque.isNull() && dynamic_cast<const QWidget *>(device)) {
        shownOnScreen = true;
        drawOpaqueSource(painter);
        scheduleShadow();
        return;
    }

    // Even a plain shift of the transform needs a new rendering, because renderedOffset is a
    // position on the device.
    if (!valid || transform != renderedTransform || deviceSize != renderedDeviceSize) {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, PadToEffectiveBoundingRect);
        // The cached state stays untouched here, so a paint under the same conditions tries again.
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
            // A source of 200 by 100 pixels at ratio 2 gets a window of 100 by 50, as the painter
            // counts in units of the pixmap's ratio.
            cachePainter.setWindow(QRect(offset, source.size() / source.devicePixelRatio()));
            cachePainter.setViewport(QRect(QPoint(0, 0), source.size() / source.devicePixelRatio()));
            QGraphicsDropShadowEffect::draw(&cachePainter);
        }
        renderedOffset = offset;
        renderedTransform = transform;
        renderedDeviceSize = deviceSize;
        valid = true;
    }

    drawRendering(painter);
}

void CachedDropShadowEffect::drawRendering(QPainter *painter)
{
    const QRect opaque = opaqueSource ? WholePixels::deviceRect(*painter, opaqueSource->boundingRect()) : QRect();
    if (opaque.isNull() || rendered.devicePixelRatio() != 1) {
        // The rendering lies in the world's coordinates without the world transform.
        const QTransform transform = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(renderedOffset, rendered);
        painter->setWorldTransform(transform);
        return;
    }
    // The rendering holds the source's own pixels there; painted by the
    // source (not from the scene's rendering of it, which has alpha) they are
    // copied instead of blended.
    const QRegion parts = WholePixels::repaintedPart(*painter, QRegion(QRect(renderedOffset, rendered.size())) - QRegion(opaque));
    {
        const WholePixels::DevicePainting devicePixels(*painter);
        WholePixels::drawPerRectangle(*painter, parts, [&](const QRect &part) {
            // With renderedOffset (30, 40), a part at (35, 60) is read from (5, 20) in the pixmap.
            painter->drawPixmap(part.topLeft(), rendered, part.translated(-renderedOffset));
        });
    }
    drawOpaqueSource(painter);
}

void CachedDropShadowEffect::drawOpaqueSource(QPainter *painter)
{
    QStyleOptionGraphicsItem option;
    // A fresh option has an empty exposedRect, which would tell an item that reads it that nothing
    // needs painting.
    option.exposedRect = opaqueSource->boundingRect();
    // The cast gives null off screen, by which an item such as PictureItem tells a rendering from
    // a paint on the widget.
    opaqueSource->paint(painter, &option, dynamic_cast<QWidget *>(painter->device()));
}

void CachedDropShadowEffect::scheduleShadow()
{
    // Paints that come before the timer fires share one update.
    if (shadowScheduled) {
        return;
    }
    shadowScheduled = true;
    // After the paint that showed the source has reached the screen.
    QTimer::singleShot(0, this, [this] {
        shadowScheduled = false;
        update();
    });
}

void CachedDropShadowEffect::sourceChanged(ChangeFlags flags)
{
    invalidate();
    QGraphicsDropShadowEffect::sourceChanged(flags);
}

void CachedDropShadowEffect::invalidate()
{
    valid = false;
    // Frees the pixmap at once instead of holding it until the next paint.
    rendered = QPixmap();
}
