// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graypicture.h"

#include "largeimage.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace
{
using VeilTable = std::array<QRgb, 256>;
constexpr int rowsAtATime = 32;

// What QPainter gives for each grey value with the veil over it.
VeilTable veilTable(const QColor &veil)
{
    QImage ramp(256, 1, QImage::Format_Grayscale8);
    uchar *grays = ramp.scanLine(0);
    for (int i = 0; i < 256; ++i) {
        grays[i] = uchar(i);
    }
    QImage composed(256, 1, QImage::Format_RGB32);
    {
        QPainter painter(&composed);
        painter.drawImage(0, 0, ramp);
        painter.fillRect(composed.rect(), veil);
    }
    VeilTable table;
    const auto *pixels = reinterpret_cast<const QRgb *>(composed.constScanLine(0));
    std::copy(pixels, pixels + 256, table.begin());
    return table;
}
}

namespace GrayPicture
{
QImage veiled(const QImage &picture, const QColor &veil)
{
    if (picture.isNull()) {
        return {};
    }
    const VeilTable table = veilTable(veil);
    QImage result = LargeImage::create(picture.size(), QImage::Format_RGB32);
    if (result.isNull()) {
        return {};
    }
    // A block of rows at a time: the grey rows stay small and warm in the
    // cache, and no screen-sized grey copy is made and dropped again.
    const bool sharesRows = picture.colorCount() == 0 && picture.depth() >= 8;
    const QImage wholeGray = sharesRows ? QImage() : picture.convertToFormat(QImage::Format_Grayscale8);
    const int width = result.width();
    for (int top = 0; top < result.height(); top += rowsAtATime) {
        const int rows = std::min(rowsAtATime, result.height() - top);
        const QImage gray = sharesRows
            ? QImage(picture.constScanLine(top), width, rows, picture.bytesPerLine(), picture.format()).convertToFormat(QImage::Format_Grayscale8)
            : QImage();
        for (int row = 0; row < rows; ++row) {
            const uchar *in = sharesRows ? gray.constScanLine(row) : wholeGray.constScanLine(top + row);
            auto *out = reinterpret_cast<QRgb *>(result.scanLine(top + row));
            for (int x = 0; x < width; ++x) {
                out[x] = table[in[x]];
            }
        }
    }
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}
}
