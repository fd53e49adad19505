// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturecompare.h"

#include <QImage>
#include <QRect>

// Compares two pictures row by row up to the first pixel that differs, and counts the pixels of a
// rectangle on either side of two grey thresholds.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) {
        return QStringLiteral("%1 x %2 against %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The mask drops the alpha byte, so 0xff102030 and 0x00102030 count as equal.
            const QRgb p = a.pixel(x, y) & RGB_MASK;
            const QRgb q = b.pixel(x, y) & RGB_MASK;
            if (p != q) {
                return QStringLiteral("at %1, %2: #%3 against #%4").arg(x).arg(y).arg(p, 6, 16, QLatin1Char('0')).arg(q, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
}

int lightPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence <=. The
    // rectangle must lie within the image, since pixel() needs a valid position.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (qGray(image.pixel(x, y)) > 150) {
                ++n;
            }
        }
    }
    return n;
}

int darkPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Greys from 60 to 150 count neither here nor in lightPixels().
            if (qGray(image.pixel(x, y)) < 60) {
                ++n;
            }
        }
    }
    return n;
}
