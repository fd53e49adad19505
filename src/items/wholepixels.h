// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QRect>
#include <QRectF>
#include <QRegion>

#include <QPainter>
#include <QTransform>

namespace WholePixels
{
// The transform from the painter's coordinates to the device pixels of what
// it paints on, counted from that device's top-left corner (a widget's, not
// its window's).
QTransform toPixels(const QPainter &painter);

// The device rectangle a painter fills when it draws over the given rectangle
// of its current coordinates, or a null rectangle unless the painter only
// shifts them by whole device pixels and the rectangle's edges land on pixel
// edges: only then does drawing there touch exactly the pixels inside.
QRect deviceRect(const QPainter &painter, const QRectF &rect);

// The part of the device being repainted, in its pixels (as DevicePainting
// paints them); an empty region when all of it is.
QRegion repainted(const QPainter &painter);

// The part of region (in device pixels) that is being repainted.
QRegion repaintedPart(const QPainter &painter, const QRegion &region);

// While it lives, the painter paints in the device's pixels: a point drawn
// at (x, y) is the device's pixel (x, y), whatever the world transform and
// the device pixel ratio are.
class DevicePainting
{
public:
    explicit DevicePainting(QPainter &painter);
    ~DevicePainting();

private:
    Q_DISABLE_COPY(DevicePainting)

    QPainter &painter;
    QTransform world;
};

// Draws with the painter's clip narrowed to each rectangle of the region in
// turn, as draw(rectangle) does. Drawings clipped to a region of several
// rectangles go through the painter's slowest paths; clipped to one
// rectangle they are copies and fills.
template<typename Draw>
void drawPerRectangle(QPainter &painter, const QRegion &region, Draw draw)
{
    for (const QRect &rectangle : region) {
        painter.save();
        painter.setClipRect(rectangle, Qt::IntersectClip);
        draw(rectangle);
        painter.restore();
    }
}
}
