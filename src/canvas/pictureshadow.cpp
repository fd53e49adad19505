// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pictureshadow.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace
{
// How much of the shadow's colour shows at a distance beyond an edge: a
// blurred step, half at the edge itself.
double falloff(double distance, int radius)
{
    const double sigma = radius / 3.0;
    return 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
}

QRgb shade(const QColor &color, double coverage)
{
    const double alpha = color.alphaF() * coverage;
    return qRgba(qRound(color.red() * alpha), qRound(color.green() * alpha), qRound(color.blue() * alpha), qRound(255 * alpha));
}
}

PictureShadow::PictureShadow(const QColor &color, int radius)
    : radius(std::max(radius, 1))
    , topLeft(this->radius, this->radius, QImage::Format_ARGB32_Premultiplied)
    , left(this->radius, 1, QImage::Format_ARGB32_Premultiplied)
{
    const int r = this->radius;
    // Pixel x of a row lies r - x - 1/2 pixels beyond the edge: the shadow
    // of a rectangle blurred in both directions is the product of the two.
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x) {
            topLeft.setPixel(x, y, shade(color, falloff(r - x - 0.5, r) * falloff(r - y - 0.5, r)));
        }
        left.setPixel(y, 0, shade(color, falloff(r - y - 0.5, r)));
    }
    topRight = topLeft.mirrored(true, false);
    bottomLeft = topLeft.mirrored(false, true);
    bottomRight = topLeft.mirrored(true, true);
    right = left.mirrored(true, false);
    top = left.transformed(QTransform(0, 1, 1, 0, 0, 0));
    bottom = top.mirrored(false, true);
}

void PictureShadow::paint(QPainter &painter, const QRect &rect) const
{
    if (rect.isEmpty()) {
        return;
    }
    const int r = radius;
    painter.drawImage(rect.left() - r, rect.top() - r, topLeft);
    painter.drawImage(rect.right() + 1, rect.top() - r, topRight);
    painter.drawImage(rect.left() - r, rect.bottom() + 1, bottomLeft);
    painter.drawImage(rect.right() + 1, rect.bottom() + 1, bottomRight);
    painter.drawImage(QRect(rect.left() - r, rect.top(), r, rect.height()), left);
    painter.drawImage(QRect(rect.right() + 1, rect.top(), r, rect.height()), right);
    painter.drawImage(QRect(rect.left(), rect.top() - r, rect.width(), r), top);
    painter.drawImage(QRect(rect.left(), rect.bottom() + 1, rect.width(), r), bottom);
}
