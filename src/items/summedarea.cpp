// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "summedarea.h"

#include "countdivider.h"

#include <QRgb>

#include <algorithm>
#include <utility>

namespace
{
// Builds a table of running pixel sums and reads block means from it by subtraction. build() must
// come first, and blockMeans() gives a null image for an area the table does not cover. The three
// channels share one 64-bit number, so one addition or subtraction serves them all. A block of 90
// by 90 sums to at most 8100 * 255 = 2065500 a channel, below the 2097152 that 21 bits can count.
constexpr int channelBits = 21;
constexpr quint64 channelMask = (quint64(1) << channelBits) - 1;

quint64 packed(QRgb pixel)
{
    return quint64(qBlue(pixel)) | quint64(qGreen(pixel)) << channelBits | quint64(qRed(pixel)) << (2 * channelBits);
}
}

void SummedArea::build(const QImage &picture, const QRect &part)
{
    clear();
    const QRect inside = part.intersected(picture.rect());
    if (picture.format() != QImage::Format_RGB32 || inside.isEmpty()) {
        return;
    }
    // A first line and column of zeros: the sums before the part.
    const int stride = inside.width() + 1;
    sums.assign(size_t(stride) * (inside.height() + 1), 0);
    for (int y = 0; y < inside.height(); ++y) {
        const auto pixels = reinterpret_cast<const QRgb *>(picture.constScanLine(inside.top() + y)) + inside.left();
        const quint64 *above = sums.data() + size_t(stride) * y;
        quint64 *sum = sums.data() + size_t(stride) * (y + 1);
        quint64 row = 0;
        for (int x = 0; x < inside.width(); ++x) {
            row += packed(pixels[x]);
            // The sum of all pixels above and to the left, this one included: the line above holds
            // the earlier lines, row the current one so far.
            sum[x + 1] = above[x + 1] + row;
        }
    }
    summed = inside;
}

void SummedArea::clear()
{
    // Assigning a new vector gives the memory back, which clearing the old one would not.
    sums = std::vector<quint64>();
    summed = QRect();
}

bool SummedArea::covers(const QRect &area) const
{
    return !summed.isEmpty() && summed.contains(area);
}

const quint64 *SummedArea::line(int y) const
{
    // Gives the sums of the lines before y, so y may be one past the part's last line, as a bottom
    // edge needs.
    return sums.data() + size_t(summed.width() + 1) * (y - summed.top());
}

QImage SummedArea::blockMeans(const QRect &area, int blockSize, QImage reuse) const
{
    if (!covers(area) || blockSize < 1 || blockSize > largestBlock) {
        return QImage();
    }
    const QSize size((area.width() + blockSize - 1) / blockSize, (area.height() + blockSize - 1) / blockSize);
    QImage result = reuse.size() == size && reuse.format() == QImage::Format_RGB32 ? std::move(reuse) : QImage(size, QImage::Format_RGB32);
    // The sums' columns at the blocks' left edges and past the last block.
    std::vector<int> edges(size.width() + 1);
    for (int column = 0; column <= size.width(); ++column) {
        // An area 25 wide at 5 in a part starting at 0 has, with blocks of 12, the edges 5, 17, 29
        // and 30.
        edges[column] = std::min(column * blockSize, area.width()) + area.left() - summed.left();
    }
    CountDivider divider;
    for (int row = 0; row < size.height(); ++row) {
        const int top = area.top() + row * blockSize;
        const int bottom = std::min(top + blockSize, area.bottom() + 1);
        const quint64 *above = line(top);
        const quint64 *below = line(bottom);
        auto means = reinterpret_cast<QRgb *>(result.scanLine(row));
        const quint32 height = bottom - top;
        // Each block's right edge is the next one's left edge: its sums are read once.
        quint64 leftSum = below[edges[0]] - above[edges[0]];
        for (int column = 0; column < size.width(); ++column) {
            const int right = edges[column + 1];
            const quint64 rightSum = below[right] - above[right];
            // Carries between channels and wraparound cancel out in the subtractions, leaving the
            // block's own three sums.
            const quint64 sum = rightSum - leftSum;
            leftSum = rightSum;
            // Cut blocks divide by their own size: the one from 29 to 30 is a single column.
            const quint32 count = height * (right - edges[column]);
            means[column] = qRgb(divider.mean(quint32(sum >> (2 * channelBits) & channelMask), count),
                                 divider.mean(quint32(sum >> channelBits & channelMask), count),
                                 divider.mean(quint32(sum & channelMask), count));
        }
    }
    return result;
}
