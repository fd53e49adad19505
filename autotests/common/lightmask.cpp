// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "lightmask.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cstdlib>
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
    // At each place, the pixels that differ are those light here and not in
    // the text plus those light in the text and not here: the light ones
    // here (from a table of sums) and in the text, less twice those light in
    // both. Counting only the text's light pixels, and giving up on a place
    // once it cannot beat the best, keeps a look at the screen quick enough
    // to be repeated while the screen is still being painted, also in a
    // sanitized build.
    std::vector<QPoint> textLight;
    for (int y = 0; y < text.size.height(); ++y) {
        for (int x = 0; x < text.size.width(); ++x) {
            if (text.at(x, y)) {
                textLight.emplace_back(x, y);
            }
        }
    }
    const int lightInText = int(textLight.size());
    const int stride = size.width() + 1;
    std::vector<int> sums(size_t(stride) * (size.height() + 1), 0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + sums[(y + 1) * stride + x] - sums[y * stride + x] + (at(x, y) ? 1 : 0);
        }
    }
    const auto lightIn = [&](int left, int top, int width, int height) {
        return sums[(top + height) * stride + left + width] - sums[top * stride + left + width] - sums[(top + height) * stride + left]
            + sums[top * stride + left];
    };

    int best = std::numeric_limits<int>::max();
    for (int top = 0; top + text.size.height() <= size.height(); ++top) {
        for (int left = 0; left + text.size.width() <= size.width(); ++left) {
            const int lightHere = lightIn(left, top, text.size.width(), text.size.height());
            // Even with every light pixel of the text matched.
            if (std::abs(lightHere - lightInText) >= best) {
                continue;
            }
            int both = 0;
            int unchecked = lightInText;
            bool beaten = true;
            for (const QPoint &pixel : textLight) {
                both += at(left + pixel.x(), top + pixel.y()) ? 1 : 0;
                --unchecked;
                if (lightHere + lightInText - 2 * (both + std::min(unchecked, lightHere - both)) >= best) {
                    beaten = false;
                    break;
                }
            }
            if (beaten) {
                best = std::min(best, lightHere + lightInText - 2 * both);
            }
        }
    }
    return best;
}
