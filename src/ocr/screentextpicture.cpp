// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "screentextpicture.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace ScreenTextPicture
{
// Turns a picture into one-byte grey with dark text on light, and works out and applies the
// enlargement that small text needs. grey flattens transparency first and then asks
// hasDarkBackground whether to invert; scaleFactor gives the factor for scaledUp.
QImage grey(const QImage &picture)
{
    QImage result;
    if (picture.hasAlphaChannel()) {
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
        painter.end();
        result = opaque.convertToFormat(QImage::Format_Grayscale8);
    } else {
        result = picture.convertToFormat(QImage::Format_Grayscale8);
    }
    if (hasDarkBackground(result)) {
        result.invertPixels();
    }
    return result;
}

bool hasDarkBackground(const QImage &grey)
{
    if (grey.isNull()) {
        return false;
    }
    std::array<qint64, 256> counts{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            ++counts[row[x]];
        }
    }
    // max_element gives the first of equal counts, so a tie goes to the darker grey.
    const auto mostFrequent = std::max_element(counts.cbegin(), counts.cend()) - counts.cbegin();
    return mostFrequent < 128;
}

int scaleFactor(int lineHeight)
{
    if (lineHeight <= 0) {
        return 2;
    }
    // Adding half the divisor rounds to the nearest whole factor: 21 pixels give 42 / 21 = 2, 22
    // give 43 / 22 = 1, and 10 give 3, which is held to 2.
    return std::clamp((readableLineHeight + lineHeight / 2) / lineHeight, 1, largestScale);
}

QImage scaledUp(const QImage &grey, int factor)
{
    if (factor <= 1) {
        return grey;
    }
    // Qt scales one-byte pictures smoothly through a colour format.
    return grey.convertToFormat(QImage::Format_RGB32)
        .scaled(grey.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}
}
