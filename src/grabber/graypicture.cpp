// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graypicture.h"

#include "pixelrows.h"

#include <QPainter>

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// qGray() is the grey Qt converts 32-bit pixels to; it is worked out four
// pixels at a time where the processor can.
void veilRow(const QRgb *in, QRgb *out, int width, const GrayPicture::VeilTable &table)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i byte = _mm_set1_epi32(0xff);
    const __m128i redWeight = _mm_set1_epi32(11);
    const __m128i blueWeight = _mm_set1_epi32(5);
    alignas(16) std::array<quint32, 4> grays;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), byte);
        const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 8), byte);
        const __m128i blue = _mm_and_si128(pixels, byte);
        // Each weighted sum fits in the low 16 bits of its 32-bit lane.
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi16(red, redWeight), _mm_slli_epi32(green, 4)), _mm_mullo_epi16(blue, blueWeight));
        _mm_store_si128(reinterpret_cast<__m128i *>(grays.data()), _mm_srli_epi32(sum, 5));
        out[x] = table[grays[0]];
        out[x + 1] = table[grays[1]];
        out[x + 2] = table[grays[2]];
        out[x + 3] = table[grays[3]];
    }
#endif
    for (; x < width; ++x) {
        out[x] = table[qGray(in[x])];
    }
}
}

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

bool veilsDirectly(const QImage &picture)
{
    return picture.format() == QImage::Format_RGB32;
}

void veilInto(const QImage &picture, const QRect &source, QImage *target, const QPoint &at, const VeilTable &table)
{
    const bool direct = veilsDirectly(picture);
    if ((!direct && picture.format() != QImage::Format_Grayscale8) || !target || target->depth() != 32) {
        return;
    }
    // What of source lies in the picture and, moved to at, in the target.
    const QPoint shift = at - source.topLeft();
    const QRect part = source.intersected(picture.rect()).intersected(target->rect().translated(-shift));
    if (part.isEmpty()) {
        return;
    }
    const int width = part.width();
    if (direct) {
        PixelRows::forEachRowInStripes<QRgb>(picture, part, target, part.topLeft() + shift, 4, [width, &table](const QRgb *in, QRgb *out) {
            veilRow(in, out, width, table);
        });
        return;
    }
    PixelRows::forEachRowInStripes<uchar>(picture, part, target, part.topLeft() + shift, 1, [width, &table](const uchar *in, QRgb *out) {
        for (int x = 0; x < width; ++x) {
            out[x] = table[in[x]];
        }
    });
}

QImage veiled(const QImage &picture, const QColor &veil)
{
    const QImage grayPicture = veilsDirectly(picture) ? picture : gray(picture);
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
