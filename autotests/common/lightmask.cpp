// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "lightmask.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

// Reduces a picture to one light-or-dark flag per pixel, stored row by row, and searches such a
// mask for the place where a rendered line of text fits best. Working on flags instead of colours
// lets small shade differences drop out of the comparison.
LightMask::LightMask(const QImage &image)
    : size(image.size())
{
    light.reserve(size.width() * size.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            light.push_back(qGray(image.pixel(x, y)) > 140);
        }
    }
}

LightMask LightMask::ofText(const QString &line, const QFont &font, qreal devicePixelRatio)
{
    const QSize textSize = QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft, line).size();
    // The image is sized in device pixels while painting stays in logical ones: text of 50 by 10
    // at ratio 2 gets a 100 by 20 image.
    QImage image((QSizeF(textSize) * devicePixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(218, 218, 218));
    painter.drawText(QRect(QPoint(0, 0), textSize), Qt::AlignLeft | Qt::AlignVCenter, line);
    painter.end();
    return LightMask(image);
}

int LightMask::bestMatch(const LightMask &text) const
{
    int best = std::numeric_limits<int>::max();
    // A mask 10 wide tries text 4 wide at left 0 to 6. Text larger than the mask fits nowhere, and
    // the result stays at the int maximum.
    for (int top = 0; top + text.size.height() <= size.height(); ++top) {
        for (int left = 0; left + text.size.width() <= size.width(); ++left) {
            int differing = 0;
            // Gives up a position after the row in which it can no longer beat the best one.
            for (int y = 0; y < text.size.height() && differing < best; ++y) {
                for (int x = 0; x < text.size.width(); ++x) {
                    differing += at(left + x, top + y) != text.at(x, y);
                }
            }
            best = std::min(best, differing);
        }
    }
    return best;
}
