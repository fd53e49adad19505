// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelation.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace
{
struct BlockSum {
    quint32 blue = 0;
    quint32 green = 0;
    quint32 red = 0;
    quint32 alpha = 0;
    quint32 count = 0;

    QRgb mean() const
    {
        const quint32 half = count / 2;
        return qRgba((red + half) / count, (green + half) / count, (blue + half) / count, (alpha + half) / count);
    }
};

bool readsDirectly(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}
}

namespace Pixelation
{
QImage pixelated(const QImage &picture, const QRect &area, int blockSize)
{
    if (area.isEmpty() || blockSize < 1) {
        return QImage();
    }
    const QRect visible = area.intersected(picture.rect());
    // A picture without alpha seen whole needs no blending when it is drawn.
    const bool opaque = picture.format() == QImage::Format_RGB32 && visible == area;
    QImage result(area.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (!opaque) {
        result.fill(Qt::transparent);
    }
    if (visible.isEmpty()) {
        return result;
    }

    // Only the part that is read, and only when its format cannot be read as it is.
    QImage source = picture;
    QPoint sourceOrigin(0, 0);
    if (!readsDirectly(picture.format())) {
        source = picture.copy(visible).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        sourceOrigin = visible.topLeft();
    }

    const int columns = (area.width() + blockSize - 1) / blockSize;
    std::vector<BlockSum> sums(columns);
    std::vector<QRgb> means(columns);
    for (int blockTop = area.top(); blockTop <= area.bottom(); blockTop += blockSize) {
        const int top = std::max(blockTop, visible.top());
        const int bottom = std::min(blockTop + blockSize - 1, visible.bottom());
        if (top > bottom) {
            continue;
        }
        std::fill(sums.begin(), sums.end(), BlockSum());
        for (int y = top; y <= bottom; ++y) {
            const auto line = reinterpret_cast<const QRgb *>(source.constScanLine(y - sourceOrigin.y()));
            int column = (visible.left() - area.left()) / blockSize;
            int columnEnd = area.left() + (column + 1) * blockSize;
            BlockSum *sum = &sums[column];
            for (int x = visible.left(); x <= visible.right(); ++x) {
                if (x == columnEnd) {
                    ++column;
                    columnEnd += blockSize;
                    sum = &sums[column];
                }
                const QRgb pixel = line[x - sourceOrigin.x()];
                sum->blue += qBlue(pixel);
                sum->green += qGreen(pixel);
                sum->red += qRed(pixel);
                sum->alpha += qAlpha(pixel);
                ++sum->count;
            }
        }
        for (int column = 0; column < columns; ++column) {
            means[column] = sums[column].count ? sums[column].mean() : 0;
            // The alpha byte of a picture without alpha means nothing.
            if (sums[column].count && picture.format() == QImage::Format_RGB32) {
                means[column] |= 0xff000000;
            }
        }
        for (int y = top; y <= bottom; ++y) {
            auto line = reinterpret_cast<QRgb *>(result.scanLine(y - area.top()));
            for (int x = visible.left(); x <= visible.right();) {
                const int column = (x - area.left()) / blockSize;
                const int end = std::min(visible.right() + 1, area.left() + (column + 1) * blockSize);
                std::fill(line + (x - area.left()), line + (end - area.left()), means[column]);
                x = end;
            }
        }
    }
    return result;
}
}
