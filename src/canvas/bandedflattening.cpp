// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "bandedflattening.h"

#include "cacheddropshadoweffect.h"

#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
/// Antialiased edges and pens may spill this far over a bounding rectangle.
constexpr int spill = 4;
}

// Copies the background's pixels and measures the reach once, so an effect changed later is not
// taken into account. An item spanning rows 100 to 200 whose effect draws from 88 to 216 gives a
// reach of 16, and 20 with the spill.
BandedFlattening::BandedFlattening(QGraphicsScene *scene, QGraphicsPixmapItem *background)
    : scene(scene)
    , background(background)
    , source(background->pixmap().toImage())
    , target(source.size(), source.format())
{
    const QList<QGraphicsItem *> items = scene->items();
    for (const QGraphicsItem *item : items) {
        const QGraphicsEffect *effect = item->graphicsEffect();
        if (item == background || !effect || !effect->isEnabled()) {
            continue;
        }
        const QRectF drawn = item->mapRectToScene(effect->boundingRect());
        const QRectF own = item->sceneBoundingRect();
        reach = std::max({reach, int(std::ceil(own.top() - drawn.top())), int(std::ceil(drawn.bottom() - own.bottom()))});
    }
    reach += spill;
}

bool BandedFlattening::isValid() const
{
    return scene && !target.isNull();
}

bool BandedFlattening::isFinished() const
{
    return nextRow >= target.height();
}

int BandedFlattening::width() const
{
    return target.width();
}

void BandedFlattening::paintNextBand(int rows)
{
    if (!isValid() || isFinished()) {
        return;
    }
    // A request below one row still paints one, so the caller's loop always advances; the last
    // band is cut to what is left: 40 rows from row 960 of 1000.
    const QRect band(0, nextRow, target.width(), std::min(std::max(rows, 1), target.height() - nextRow));
    const qsizetype rowBytes = std::min(source.bytesPerLine(), target.bytesPerLine());
    // The target starts with undefined pixels; the copy gives each row its content before anything
    // is blended onto it.
    for (int y = band.top(); y <= band.bottom(); ++y) {
        std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
    }

    const QRectF area = scene->sceneRect();
    // The scene picks its items by this rectangle. With a reach of 20, the band of rows 64 to 127
    // asks for 44 to 147, so that an item outside the band still casts its shadow into it.
    const QRectF sourceRect = QRectF(band.translated(area.topLeft().toPoint())).adjusted(0, -reach, 0, reach) & area;
    // As the whole picture is made: the picture's own shadow stays out and
    // its pixels are painted over their copy.
    auto shadow = qobject_cast<CachedDropShadowEffect *>(background->graphicsEffect());
    if (shadow) {
        shadow->setShadowLeftOut(true);
    }
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        // The rendered area is taller than the band; without the clip, translucent items would be
        // blended again onto finished rows.
        painter.setClipRect(band);
        scene->render(&painter, sourceRect.translated(-area.topLeft()), sourceRect, Qt::IgnoreAspectRatio);
    }
    if (shadow) {
        shadow->setShadowLeftOut(false);
    }
    nextRow += band.height();
}

// To be called once isFinished() holds, as rows not yet painted are undefined. The source is let
// go first, so that it is not held during the conversion.
QPixmap BandedFlattening::takePicture()
{
    source = QImage();
    return QPixmap::fromImage(std::move(target));
}
