// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

/**
 * A soft shadow around an opaque rectangle, drawn in device pixels from a
 * few small pieces whatever the rectangle's size: the picture's shadow while
 * the canvas is zoomed, where blurring the scaled picture on every change of
 * the view would cost a blur of all of it.
 */
class PictureShadow
{
public:
    /// @p radius is how far the shadow reaches beyond the rectangle, in device pixels.
    PictureShadow(const QColor &color, int radius);

    /// Paints the shadow around @p rect (device pixels) with a painter that paints device pixels.
    void paint(QPainter &painter, const QRect &rect) const;

private:
    int radius;
    // The shadow beyond each corner, and beyond each edge as a line of one
    // pixel that is stretched along the edge.
    QImage topLeft;
    QImage topRight;
    QImage bottomLeft;
    QImage bottomRight;
    QImage left;
    QImage right;
    QImage top;
    QImage bottom;
};
