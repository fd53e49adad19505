// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QRect>

#include <vector>

/**
 * The sums of a picture's pixels over the rectangles from a part's top-left
 * corner to each of its pixels: from them the sum over any rectangle in the
 * part takes four reads, whatever its size. While a Pixelate area moves by a
 * pixel every one of its blocks changes; read this way they cost a few reads
 * each instead of all their pixels.
 *
 * Only for pictures without alpha: red, green and blue are packed in 21 bits
 * each of a 64-bit sum, which holds the sums of blocks up to largestBlock
 * pixels wide. The sums wrap around; the differences that give a rectangle's
 * sum do not.
 */
class SummedArea
{
public:
    static constexpr int largestBlock = 90;

    // The sums over part of a picture of format RGB32; none for another format.
    void build(const QImage &picture, const QRect &part);
    void clear();
    bool covers(const QRect &area) const;

    /**
     * The block means of an area in the part, as Pixelation::blockMeans()
     * gives them for the picture: blocks of at most largestBlock pixels
     * counted from the area's top-left corner, in an image of format RGB32
     * (written into reuse when that has its size and format).
     */
    QImage blockMeans(const QRect &area, int blockSize, QImage reuse = QImage()) const;

private:
    const quint64 *line(int y) const;

    std::vector<quint64> sums;
    QRect summed;
};
