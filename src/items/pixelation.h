// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

// The picture seen through square blocks, free of any item.
namespace Pixelation
{
constexpr int smallestBlock = 6;
constexpr int largestBlock = 40;

/**
 * The mean colours of the blocks of @p blockSize pixels that make up the part
 * @p area of the picture, one pixel a block: blocks counted from the area's
 * top-left corner, the last row and column of them cut short by the area.
 * Each mean is that of the picture's pixels in the block, rounded to the
 * nearest value; a block wholly outside the picture is transparent. The
 * result is of format RGB32 when the area lies in a picture without alpha,
 * else ARGB32_Premultiplied. It is written into @p reuse when that has the
 * size and format needed and is not shared.
 */
QImage blockMeans(const QImage &picture, const QRect &area, int blockSize, QImage reuse = QImage());

// The smallest rectangle of whole blocks of the picture's grid, counted from
// its top-left corner, that covers @p area.
QRect blocksAround(const QRect &area, int blockSize);

/**
 * The part @p area of the picture cut into blocks from its top-left corner,
 * each block the mean of its pixels in the picture (see blockMeans()); where
 * the area lies outside the picture the result is transparent. The result
 * has the area's size.
 */
QImage pixelated(const QImage &picture, const QRect &area, int blockSize, QImage reuse = QImage());

/**
 * Writes @p width pixels of a line of blocks of @p blockSize pixels with the
 * given @p means, starting @p offset pixels into the first block.
 */
void fillBlockLine(QRgb *line, const QRgb *means, int offset, int width, int blockSize);
}
