// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graypicture.h"

#include "pixelrows.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace GrayPicture
{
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

QImage gray(const QImage &picture)
{
    if (picture.isNull()) {
        return {};
    }
    if (picture.format() == QImage::Format_Grayscale8) {
        return picture;
    }
    // Qt converts a large picture in stripes on several threads at once;
    // stripes of our own, one after the other, take several times as long.
    QImage result = picture.convertToFormat(QImage::Format_Grayscale8);
    if (result.isNull()) {
        return {};
    }
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

void veilInto(const QImage &grayPicture, const QRect &source, QImage *target, const QPoint &at, const VeilTable &table)
{
    if (grayPicture.format() != QImage::Format_Grayscale8 || !target || target->depth() != 32) {
        return;
    }
    // What of source lies in the picture and, moved to at, in the target.
    const QPoint shift = at - source.topLeft();
    const QRect part = source.intersected(grayPicture.rect()).intersected(target->rect().translated(-shift));
    if (part.isEmpty()) {
        return;
    }
    const int width = part.width();
    PixelRows::forEachRow<uchar>(grayPicture, part, target, part.topLeft() + shift, 1, [width, &table](const uchar *in, QRgb *out) {
        for (int x = 0; x < width; ++x) {
            out[x] = table[in[x]];
        }
    });
}

QImage veiled(const QImage &picture, const QColor &veil)
{
    const QImage grayPicture = gray(picture);
    if (grayPicture.isNull()) {
        return {};
    }
    QImage result(picture.size(), QImage::Format_RGB32);
    if (result.isNull()) {
        return {};
    }
    veilInto(grayPicture, grayPicture.rect(), &result, QPoint(0, 0), veilTable(veil));
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}
}
