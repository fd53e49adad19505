// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graypicture.h"

#include <QPainter>

#include <array>

namespace
{
using VeilTable = std::array<QRgb, 256>;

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
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage result(picture.size(), QImage::Format_RGB32);
    if (gray.isNull() || result.isNull()) {
        return {};
    }
    const int width = result.width();
    for (int y = 0; y < result.height(); ++y) {
        const uchar *in = gray.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = table[in[x]];
        }
    }
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}
}
