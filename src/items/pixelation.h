// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QRect>

// The picture seen through square blocks, free of any item.
namespace Pixelation
{
constexpr int smallestBlock = 6;
constexpr int largestBlock = 40;

/**
 * The part @p area of the picture in blocks of @p blockSize pixels, counted
 * from the area's top-left corner (the last row and column of blocks may be
 * cut short by the area). Each block has the mean colour of the picture's
 * pixels in it, rounded to the nearest value; where the area lies outside
 * the picture the result is transparent. The result has the area's size.
 * It is written into @p reuse when that has the size and format needed and
 * is not shared, which spares a large allocation on every move of an area.
 */
QImage pixelated(const QImage &picture, const QRect &area, int blockSize, QImage reuse = QImage());
}
