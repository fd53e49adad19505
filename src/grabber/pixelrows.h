// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QRect>

#include <cstring>
#include <functional>

class QPainter;

/**
 * Row loops over 32-bit pictures that are cheap where the rows are short.
 *
 * The rows of a screen-sized picture lie pages apart, and a narrow strip of
 * the overlay (a cross line, the edge of a growing rectangle) touches
 * thousands of them: each row would wait for its own cache and TLB miss. The
 * loops ask for a few rows ahead, so that those misses overlap. A large
 * picture is worked on in stripes on several threads at once.
 */
namespace PixelRows
{
// How many rows ahead are asked for.
constexpr int ahead = 8;

// Asks for the row of width bytes at address; harmless if never used.
inline void fetch(const void *address, qsizetype width)
{
    const auto *bytes = static_cast<const char *>(address);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + width - 1);
}

// Calls visit(in, out) for each of rows rows, from in and out on, stride
// bytes apart, asking for the rows ahead; width is the bytes visited per row.
template<typename In, typename Visit>
void visitRows(const uchar *in, qsizetype inStride, qsizetype inWidth, uchar *out, qsizetype outStride, qsizetype outWidth, int rows, Visit &visit)
{
    for (int row = 0; row < rows; ++row, in += inStride, out += outStride) {
        if (row + ahead < rows) {
            fetch(in + ahead * inStride, inWidth);
            fetch(out + ahead * outStride, outWidth);
        }
        visit(reinterpret_cast<const In *>(in), reinterpret_cast<QRgb *>(out));
    }
}

// Calls visit(in, out) for the rows of source (in source's pixels)
// and the rows of target from at on; both rectangles are the same size.
// Rows are addressed by their first pixel in the rectangle.
template<typename In, typename Visit>
void forEachRow(const QImage &source, const QRect &part, QImage *target, const QPoint &at, int inBytesPerPixel, Visit visit)
{
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = target->bytesPerLine();
    const auto *in = source.constBits() + part.top() * inStride + part.left() * inBytesPerPixel;
    auto *out = target->bits() + at.y() * outStride + at.x() * 4;
    visitRows<In>(in, inStride, qsizetype(part.width()) * inBytesPerPixel, out, outStride, qsizetype(part.width()) * 4, part.height(), visit);
}

// Calls work(first, count) for stripes of rows that together make rows 0 to
// rows - 1: on several threads at once where rows of width pixels are many
// enough to pay for it, else on this thread. Returns once every stripe is done.
void inStripes(int rows, int width, const std::function<void(int first, int count)> &work);

// forEachRow() in stripes on several threads at once where the part is
// large; visit is called on each of them.
template<typename In, typename Visit>
void forEachRowInStripes(const QImage &source, const QRect &part, QImage *target, const QPoint &at, int inBytesPerPixel, Visit visit)
{
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = target->bytesPerLine();
    // Taken here once: bits() detaches, which no two threads may do at once.
    const auto *in = source.constBits() + part.top() * inStride + part.left() * inBytesPerPixel;
    auto *out = target->bits() + at.y() * outStride + at.x() * 4;
    const qsizetype inWidth = qsizetype(part.width()) * inBytesPerPixel;
    const qsizetype outWidth = qsizetype(part.width()) * 4;
    inStripes(part.height(), part.width(), [&](int first, int count) {
        Visit stripeVisit = visit;
        visitRows<In>(in + first * inStride, inStride, inWidth, out + first * outStride, outStride, outWidth, count, stripeVisit);
    });
}

// Copies the pixels of source in part into target with part's top-left
// corner at at. Both are 32-bit pictures; what lies outside either is left out.
void copy(const QImage &source, const QRect &part, QImage *target, const QPoint &at);

// Fills rect of the 32-bit target with pixel; what lies outside is left out.
void fill(QImage *target, const QRect &rect, QRgb pixel);

// The picture the painter writes into and where target (in the painter's
// coordinates) lies in it, when the painter paints straight into a 32-bit
// picture of its own and target covers whole pixels there, one pixel of
// size for each pixel of the picture; otherwise null.
QImage *directTarget(QPainter *painter, const QRect &target, const QSize &size, QPoint *at);
}
