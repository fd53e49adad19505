// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pixelation.h"

#include "countdivider.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// The channels of a pixel in the order of its bytes in memory: blue, green,
// red, alpha.
constexpr int channels = 4;
// A column of pixels is summed in 16 bits a channel, which this many rows of
// 8-bit values cannot overflow.
constexpr int rowsPerColumnSum = 256;

using ChannelSums = std::array<quint32, channels>;

// Adds each pixel of a line to the 16-bit sums of its column's channels.
void addLine(const QRgb *line, int width, quint16 *columnSums)
{
    // Counts the pixels already added, so that the plain loop goes on where the vector loop stops.
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto sums = reinterpret_cast<__m128i *>(columnSums);
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
        // Widened to 16 bits a channel, two pixels fill a register: at x = 4, pixels 4 and 5 go to
        // register 2, pixels 6 and 7 to register 3.
        __m128i *two = sums + x / 2;
        _mm_storeu_si128(two, _mm_add_epi16(_mm_loadu_si128(two), _mm_unpacklo_epi8(pixels, zero)));
        _mm_storeu_si128(two + 1, _mm_add_epi16(_mm_loadu_si128(two + 1), _mm_unpackhi_epi8(pixels, zero)));
    }
#endif
    // The up to three pixels left over, or the whole line without SSE2. Of 10 pixels, these are 8
    // and 9.
    for (; x < width; ++x) {
        for (int channel = 0; channel < channels; ++channel) {
            columnSums[x * channels + channel] += (line[x] >> (8 * channel)) & 0xff;
        }
    }
}

// Adds the column sums of the pixels [begin, end) to the sums of their block.
void addColumns(const quint16 *columnSums, int begin, int end, ChannelSums &sum)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i total = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum.data()));
    for (int x = begin; x < end; ++x) {
        // Loads just the four sums of one pixel, so the last column is not read past its end.
        const __m128i column = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(columnSums + x * channels));
        total = _mm_add_epi32(total, _mm_unpacklo_epi16(column, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(sum.data()), total);
#else
    for (int x = begin; x < end; ++x) {
        for (int channel = 0; channel < channels; ++channel) {
            sum[channel] += columnSums[x * channels + channel];
        }
    }
#endif
}

// Each mean of 8-bit values fits in 8 bits, so the channels can be joined without touching one
// another. The count must not be zero; blockMeans() only asks for blocks with at least one pixel
// in the picture.
QRgb mean(const ChannelSums &sum, quint32 count, CountDivider &divider)
{
    QRgb pixel = 0;
    for (int channel = 0; channel < channels; ++channel) {
        pixel |= divider.mean(sum[channel], count) << (8 * channel);
    }
    return pixel;
}

// The rows of the picture are far apart in memory: the processor is told
// about a row a few rows ahead of the one being read, so that it arrives in
// time instead of when it is needed.
constexpr int prefetchDistance = 2;

void prefetchLine(const QImage &image, int y, int left, int width)
{
#if defined(__GNUC__)
    // Near the bottom the row ahead may not exist, and there is no scan line to ask for.
    if (y >= image.height()) {
        return;
    }
    const char *begin = reinterpret_cast<const char *>(reinterpret_cast<const QRgb *>(image.constScanLine(y)) + left);
    const char *end = begin + qsizetype(width) * sizeof(QRgb);
    // One hint for every 64 bytes, which is 16 pixels.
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

// Formats with 32 bits a pixel whose channels can be summed as they stand. With premultiplied
// colours a transparent pixel adds no colour to the mean.
bool readsDirectly(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

int blockCount(int length, int blockSize)
{
    // Rounds up, so that a cut block counts: 25 pixels in blocks of 12 give 36 / 12 = 3.
    return (length + blockSize - 1) / blockSize;
}
}

namespace Pixelation
{
// Works through one row of blocks at a time in two stages: picture lines are added into a sum for
// each column of pixels, then those column sums into the blocks they belong to. Each picture line
// is thus read once, from left to right, however many blocks it crosses.
QImage blockMeans(const QImage &picture, const QRect &area, int blockSize, QImage reuse)
{
    if (area.isEmpty() || blockSize < 1) {
        return QImage();
    }
    const QSize size(blockCount(area.width(), blockSize), blockCount(area.height(), blockSize));
    const QRect visible = area.intersected(picture.rect());
    // A picture without alpha seen whole needs no blending when it is drawn.
    const bool opaque = picture.format() == QImage::Format_RGB32 && visible == area;
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage result = reuse.size() == size && reuse.format() == format ? std::move(reuse) : QImage(size, format);
    // An opaque result gets each of its pixels written below. Otherwise blocks outside the picture
    // are skipped, and a reused image would still show old colours there.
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
        // The copy starts at (0, 0), so picture coordinates must be shifted by this before they
        // index it.
        sourceOrigin = visible.topLeft();
    }
    // The alpha byte of a picture without alpha means nothing.
    const QRgb opaqueBits = picture.format() == QImage::Format_RGB32 ? 0xff000000 : 0;

    // Blocks count from the area, not from its visible part. With the area's left at -20 and
    // blocks of 12, a picture starting at 0 is first met in column 20 / 12 = 1; column 0 stays
    // transparent.
    const int firstColumn = (visible.left() - area.left()) / blockSize;
    const int lastColumn = (visible.right() - area.left()) / blockSize;
    std::vector<ChannelSums> sums(lastColumn + 1);
    std::vector<quint16> columnSums(qsizetype(visible.width()) * channels);
    const int sourceLeft = visible.left() - sourceOrigin.x();
    CountDivider divider;
    for (int row = (visible.top() - area.top()) / blockSize; area.top() + row * blockSize <= visible.bottom(); ++row) {
        const int top = std::max(area.top() + row * blockSize, visible.top());
        const int bottom = std::min(area.top() + (row + 1) * blockSize - 1, visible.bottom());
        std::fill(sums.begin() + firstColumn, sums.end(), ChannelSums{});
        // Blocks taller than 256 rows are summed in chunks: 256 * 255 = 65280 still fits in 16
        // bits. The column sums start at zero for each chunk, while the block sums carry on.
        for (int chunkTop = top; chunkTop <= bottom; chunkTop += rowsPerColumnSum) {
            std::fill(columnSums.begin(), columnSums.end(), 0);
            const int chunkBottom = std::min(bottom, chunkTop + rowsPerColumnSum - 1);
            for (int y = chunkTop; y <= chunkBottom; ++y) {
                const int sourceY = y - sourceOrigin.y();
                prefetchLine(source, sourceY + prefetchDistance, sourceLeft, visible.width());
                addLine(reinterpret_cast<const QRgb *>(source.constScanLine(sourceY)) + sourceLeft, visible.width(), columnSums.data());
            }
            for (int column = firstColumn; column <= lastColumn; ++column) {
                // Cuts the block to the visible part and counts from its left edge, where the
                // column sums begin.
                const int begin = std::max(area.left() + column * blockSize, visible.left()) - visible.left();
                const int end = std::min(area.left() + (column + 1) * blockSize, visible.right() + 1) - visible.left();
                addColumns(columnSums.data(), begin, end, sums[column]);
            }
        }
        const quint32 rows = bottom - top + 1;
        auto line = reinterpret_cast<QRgb *>(result.scanLine(row));
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int begin = std::max(area.left() + column * blockSize, visible.left());
            const int end = std::min(area.left() + (column + 1) * blockSize, visible.right() + 1);
            // Only pixels inside the picture count. In the case of the area at -20, column 1 runs
            // from -8 to 3 and shows 4 columns, so 12 rows of it divide by 48.
            line[column] = mean(sums[column], rows * (end - begin), divider) | opaqueBits;
        }
    }
    return result;
}

QRect blocksAround(const QRect &area, int blockSize)
{
    const auto gridLine = [blockSize](int coordinate) {
        // Integer division rounds towards zero, so negative coordinates need their own form to
        // round down: with blocks of 12, -5 gives -(16 / 12 * 12) = -12.
        return coordinate >= 0 ? coordinate / blockSize * blockSize : -((blockSize - 1 - coordinate) / blockSize * blockSize);
    };
    // The right and bottom of a QRect are its last pixels, so the block's size less one is added:
    // 30 lies in the block from 24 to 35.
    return QRect(QPoint(gridLine(area.left()), gridLine(area.top())), QPoint(gridLine(area.right()) + blockSize - 1, gridLine(area.bottom()) + blockSize - 1));
}

// Takes the means over the whole blocks of the picture's grid, then spreads them over the lines of
// the area. A pixel thus keeps its colour whichever area it is asked for in.
QImage pixelated(const QImage &picture, const QRect &area, int blockSize, QImage reuse)
{
    if (area.isEmpty() || blockSize < 1) {
        return QImage();
    }
    const QRect visible = area.intersected(picture.rect());
    const QImage::Format format = picture.format() == QImage::Format_RGB32 && visible == area ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage result = reuse.size() == area.size() && reuse.format() == format ? std::move(reuse) : QImage(area.size(), format);
    // When the whole area is visible, the loop below writes every pixel and clearing would be
    // wasted.
    if (visible != area) {
        result.fill(Qt::transparent);
    }
    if (visible.isEmpty()) {
        return result;
    }
    // The blocks' means have alpha where the picture has.
    const QRect blocks = blocksAround(visible, blockSize).intersected(picture.rect());
    // The visible part has no negative coordinates, so cutting to the picture trims blocks only at
    // the right and bottom. The first one still starts on a grid line, as counting from this
    // corner needs.
    const QImage means = blockMeans(picture, blocks, blockSize);
    const int offset = visible.left() - blocks.left();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int row = (y - blocks.top()) / blockSize;
        auto line = reinterpret_cast<QRgb *>(result.scanLine(y - area.top())) + (visible.left() - area.left());
        // An area starting at column 30 has its blocks from 24, so its line begins 6 pixels into
        // the first block of 12.
        fillBlockLine(line, reinterpret_cast<const QRgb *>(means.constScanLine(row)) + offset / blockSize, offset % blockSize, visible.width(), blockSize);
    }
    return result;
}

void fillBlockLine(QRgb *line, const QRgb *means, int offset, int width, int blockSize)
{
    for (int x = 0; x < width; ++means) {
        // Only the first block is shortened by the offset, which must not exceed the block size.
        // Offset 6, width 20 and blocks of 12 give runs ending at 6, 18 and 20.
        const int end = std::min(width, x + blockSize - offset);
        std::fill(line + x, line + end, *means);
        x = end;
        offset = 0;
    }
}
}
