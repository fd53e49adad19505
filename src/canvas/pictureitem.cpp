// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pictureitem.h"

#include "wholepixels.h"

#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace
{
// Whether the item's pixels are drawn as it paints them: no effect, no
// transparency and no clipping on the way.
bool paintsAsItIs(const QGraphicsItem *item)
{
    if (!item->isVisible() || item->effectiveOpacity() < 1) {
        return false;
    }
    for (const QGraphicsItem *level = item; level; level = level->parentItem()) {
        if (level->graphicsEffect() || (level->flags() & QGraphicsItem::ItemClipsToShape)) {
            return false;
        }
        if (level != item && (level->flags() & QGraphicsItem::ItemClipsChildrenToShape)) {
            return false;
        }
    }
    return true;
}
}

PictureItem::PictureItem(const QPixmap &pixmap)
    : QGraphicsPixmapItem(pixmap)
{
}

void PictureItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Only on the screen: a rendering into a pixmap (the shadow effect's
    // source, the saved picture) may be used where the items have moved on.
    const bool onScreen = widget && painter->device() == static_cast<QPaintDevice *>(widget);
    const QRect pictureRect = onScreen && pixmap().devicePixelRatio() == 1 && offset().isNull() ? WholePixels::deviceRect(*painter, boundingRect()) : QRect();
    if (pictureRect.isNull()) {
        if (!onScreen || !paintReduced(painter)) {
            QGraphicsPixmapItem::paint(painter, option, widget);
        }
        return;
    }
    const QRegion parts = WholePixels::repaintedPart(*painter, QRegion(pictureRect) - coveredPixels(*painter));
    const WholePixels::DevicePainting devicePixels(*painter);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, transformationMode() == Qt::SmoothTransformation);
    WholePixels::drawPerRectangle(*painter, parts, [&](const QRect &part) {
        painter->drawPixmap(part.topLeft(), pixmap(), part.translated(-pictureRect.topLeft()));
    });
}

bool PictureItem::paintReduced(QPainter *painter)
{
    const QTransform device = WholePixels::toPixels(*painter);
    if (device.type() > QTransform::TxScale || device.m11() >= 1 || device.m22() >= 1 || pixmap().devicePixelRatio() != 1 || !offset().isNull()) {
        return false;
    }
    const QRectF target = device.mapRect(QRectF(QPointF(0, 0), pixmap().size()));
    const QSize size = target.size().toSize();
    if (size.isEmpty()) {
        return false;
    }
    if (reduced.size() != size || reducedFrom != pixmap().cacheKey()) {
        reduced = pixmap().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reducedFrom = pixmap().cacheKey();
    }
    const WholePixels::DevicePainting devicePixels(*painter);
    painter->drawPixmap(target.topLeft().toPoint(), reduced);
    return true;
}

QRegion PictureItem::coveredPixels(const QPainter &painter) const
{
    QRegion covered;
    if (!scene()) {
        return covered;
    }
    // Only items over the pixels being repainted (the system clip, in device coordinates) matter.
    QRectF exposed = boundingRect();
    const QRegion repainted = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (!repainted.isEmpty()) {
        exposed &= painter.deviceTransform().inverted().mapRect(QRectF(repainted.boundingRect()));
    }
    // This item's coordinates are the painter's; the items above map theirs onto them.
    const QList<QGraphicsItem *> above = scene()->items(mapRectToScene(exposed), Qt::IntersectsItemBoundingRect);
    for (const QGraphicsItem *item : above) {
        if (item == this) {
            continue;
        }
        const QPainterPath opaque = item->opaqueArea();
        if (opaque.isEmpty() || !paintsAsItIs(item)) {
            continue;
        }
        const QRectF bounds = opaque.boundingRect();
        QPainterPath rectangle;
        rectangle.addRect(bounds);
        const QTransform toThis = item->itemTransform(this);
        if (opaque != rectangle || toThis.type() > QTransform::TxTranslate) {
            continue;
        }
        covered += WholePixels::deviceRect(painter, toThis.mapRect(bounds));
    }
    return covered;
}
