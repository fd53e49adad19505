// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelation.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// Division by the pixel count of a block as a multiplication: floor(n / count)
// is (n * factor) >> 32 for every n below 2^32 / count, which holds for the
// sums of a block of up to 4095 pixels (n < 256 * count).
class CountDivider
{
public:
    quint32 divide(quint32 n, quint32 count)
    {
        if (count >= 4096) {
            return n / count;
        }
        if (count != divisor) {
            divisor = count;
            factor = ((quint64(1) << 32) + count - 1) / count;
        }
        return quint32((n * factor) >> 32);
    }

private:
    quint32 divisor = 0;
    quint64 factor = 0;
};

struct BlockSum {
    quint32 blue = 0;
    quint32 green = 0;
    quint32 red = 0;
    quint32 alpha = 0;
    quint32 count = 0;

    QRgb mean(CountDivider &divider) const
    {
        const quint32 half = count / 2;
        return qRgba(divider.divide(red + half, count),
                     divider.divide(green + half, count),
                     divider.divide(blue + half, count),
                     divider.divide(alpha + half, count));
    }
};

// The rows of the picture are far apart in memory: the processor is told
// about a row a few rows ahead of the one being read, so that it arrives in
// time instead of when it is needed.
constexpr int prefetchDistance = 3;

void prefetchLine(const QImage &image, int y, int left, int width)
{
#if defined(__GNUC__)
    if (y >= image.height()) {
        return;
    }
    const char *begin = reinterpret_cast<const char *>(reinterpret_cast<const QRgb *>(image.constScanLine(y)) + left);
    const char *end = begin + qsizetype(width) * sizeof(QRgb);
    for (const char *line = begin; line < end; line += 64) {
        __builtin_prefetch(line);
    }
#else
    Q_UNUSED(image);
    Q_UNUSED(y);
    Q_UNUSED(left);
    Q_UNUSED(width);
#endif
}

bool readsDirectly(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}
}

namespace Pixelation
{
QImage pixelated(const QImage &picture, const QRect &area, int blockSize, QImage reuse)
{
    if (area.isEmpty() || blockSize < 1) {
        return QImage();
    }
    const QRect visible = area.intersected(picture.rect());
    // A picture without alpha seen whole needs no blending when it is drawn.
    const bool opaque = picture.format() == QImage::Format_RGB32 && visible == area;
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage result = reuse.size() == area.size() && reuse.format() == format ? std::move(reuse) : QImage(area.size(), format);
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
    // Each pixel column of a block row summed first, two channels a word with
    // 16 bits each, which 256 rows cannot overflow; a loop the compiler vectorises.
    std::vector<quint32> redBlue(visible.width());
    std::vector<quint32> alphaGreen(visible.width());
    const int firstColumn = (visible.left() - area.left()) / blockSize;
    CountDivider divider;
    for (int blockTop = area.top(); blockTop <= area.bottom(); blockTop += blockSize) {
        const int top = std::max(blockTop, visible.top());
        const int bottom = std::min(blockTop + blockSize - 1, visible.bottom());
        if (top > bottom) {
            continue;
        }
        std::fill(sums.begin(), sums.end(), BlockSum());
        for (int chunkTop = top; chunkTop <= bottom; chunkTop += 256) {
            std::fill(redBlue.begin(), redBlue.end(), 0);
            std::fill(alphaGreen.begin(), alphaGreen.end(), 0);
            const int chunkBottom = std::min(bottom, chunkTop + 255);
            for (int y = chunkTop; y <= chunkBottom; ++y) {
                const auto line = reinterpret_cast<const QRgb *>(source.constScanLine(y - sourceOrigin.y())) + (visible.left() - sourceOrigin.x());
                prefetchLine(source, y + prefetchDistance - sourceOrigin.y(), visible.left() - sourceOrigin.x(), visible.width());
                for (int i = 0; i < visible.width(); ++i) {
                    redBlue[i] += line[i] & 0x00ff00ff;
                    alphaGreen[i] += (line[i] >> 8) & 0x00ff00ff;
                }
            }
            const quint32 rows = chunkBottom - chunkTop + 1;
            for (int i = 0, column = firstColumn; i < visible.width(); ++column) {
                const int end = std::min(visible.width(), area.left() + (column + 1) * blockSize - visible.left());
                quint32 blue = 0;
                quint32 red = 0;
                quint32 green = 0;
                quint32 alpha = 0;
                BlockSum &sum = sums[column];
                sum.count += rows * (end - i);
                for (; i < end; ++i) {
                    blue += redBlue[i] & 0xffff;
                    red += redBlue[i] >> 16;
                    green += alphaGreen[i] & 0xffff;
                    alpha += alphaGreen[i] >> 16;
                }
                sum.blue += blue;
                sum.red += red;
                sum.green += green;
                sum.alpha += alpha;
            }
        }
        // The alpha byte of a picture without alpha means nothing.
        const QRgb opaqueBits = picture.format() == QImage::Format_RGB32 ? 0xff000000 : 0;
        for (int column = 0; column < columns; ++column) {
            means[column] = sums[column].count ? sums[column].mean(divider) | opaqueBits : 0;
        }
        // One line of the block row, copied to its other lines.
        auto first = reinterpret_cast<QRgb *>(result.scanLine(top - area.top()));
        for (int x = visible.left(), column = firstColumn; x <= visible.right(); ++column) {
            const int end = std::min(visible.right() + 1, area.left() + (column + 1) * blockSize);
            std::fill(first + (x - area.left()), first + (end - area.left()), means[column]);
            x = end;
        }
        const qsizetype visibleBytes = qsizetype(visible.width()) * sizeof(QRgb);
        for (int y = top + 1; y <= bottom; ++y) {
            auto line = reinterpret_cast<QRgb *>(result.scanLine(y - area.top()));
            std::memcpy(line + (visible.left() - area.left()), first + (visible.left() - area.left()), visibleBytes);
        }
    }
    return result;
}
}
