// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pngencoder.h"

#include <QImage>
#include <QtEndian>

#include <libdeflate.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace
{
// Level 1 with the Up filter was the fastest choice whose files stayed
// within 1.15 times the size of Qt's on desktop pictures, photographs and a
// mix of both; the None filter makes photographs twice as large.
constexpr int compressionLevel = 1;

constexpr uchar filterNone = 0;
constexpr uchar filterUp = 2;
constexpr uchar colourTypeRgb = 2;
constexpr uchar colourTypeRgba = 6;

// Lets a unique_ptr release the compressor on every return path of encode.
struct FreeCompressor {
    void operator()(libdeflate_compressor *compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};

void appendBigEndian(QByteArray &out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), 4);
}

// The size field leaves out the type's four bytes, but the checksum includes them, hence size + 4
// below.
void appendChunk(QByteArray &out, const char type[4], const uchar *data, size_t size)
{
    appendBigEndian(out, quint32(size));
    const int start = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), int(size));
    const auto *typeAndData = reinterpret_cast<const uchar *>(out.constData() + start);
    appendBigEndian(out, quint32(libdeflate_crc32(0, typeAndData, size + 4)));
}

// One row of 0xAARRGGBB pixels as R, G, B (and A) bytes, each less the same
// byte of the row above when there is one (the Up filter).
template<bool alpha>
void filterRow(const QRgb *pixels, const QRgb *above, int width, uchar *out)
{
    constexpr int bytes = alpha ? 4 : 3;
    // The first row has nothing above it and is marked as unfiltered; taking zero as the pixel
    // above then leaves its bytes unchanged.
    out[0] = above ? filterUp : filterNone;
    ++out;
    for (int x = 0; x < width; ++x, out += bytes) {
        const QRgb p = pixels[x];
        const QRgb q = above ? above[x] : 0;
        // The difference wraps modulo 256: red 10 below red 12 is stored as 254, and a decoder
        // adds 12 to get 10 back.
        out[0] = uchar(qRed(p) - qRed(q));
        out[1] = uchar(qGreen(p) - qGreen(q));
        out[2] = uchar(qBlue(p) - qBlue(q));
        if constexpr (alpha) {
            out[3] = uchar(qAlpha(p) - qAlpha(q));
        }
    }
}
}

// Filters all rows into one buffer, compresses it in a single call and wraps the result in three
// chunks. A null picture, one too large or a failed allocation gives an empty array, so callers
// must check for that.
QByteArray PngEncoder::encode(const QImage &image)
{
    if (image.isNull()) {
        return {};
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // A picture already in the right format is shared, not copied.
    const QImage source = image.format() == format ? image : image.convertToFormat(format);
    if (source.isNull()) {
        return {};
    }

    const int width = source.width();
    const int height = source.height();
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    // Each row carries one extra byte for its filter type: 1920 by 1080 without alpha gives 5761 *
    // 1080 = 6221880 bytes.
    const size_t filteredSize = (rowBytes + 1) * size_t(height);
    // A QByteArray holds at most an int's worth.
    if (filteredSize > size_t(std::numeric_limits<int>::max() / 2)) {
        return {};
    }

    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(libdeflate_alloc_compressor(compressionLevel));
    // Without nothrow a failed allocation would throw instead of leaving the null pointer tested
    // below.
    std::unique_ptr<uchar[]> filtered(new (std::nothrow) uchar[filteredSize]);
    if (!compressor || !filtered) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        // The row above is read from the source picture, not from the filtered buffer, since the
        // differences are between original pixels.
        const auto *above = y > 0 ? reinterpret_cast<const QRgb *>(source.constScanLine(y - 1)) : nullptr;
        uchar *out = filtered.get() + size_t(y) * (rowBytes + 1);
        if (alpha) {
            filterRow<true>(row, above, width, out);
        } else {
            filterRow<false>(row, above, width, out);
        }
    }

    // The largest size the compressed data can reach, so the output buffer cannot prove too small.
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    std::unique_ptr<uchar[]> compressed(new (std::nothrow) uchar[bound]);
    if (!compressed) {
        return {};
    }
    const size_t compressedSize = libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredSize, compressed.get(), bound);
    // No longer needed, and freed before the file is assembled so that the large buffers overlap
    // less.
    filtered.reset();
    if (compressedSize == 0 || compressedSize > size_t(std::numeric_limits<int>::max() / 2)) {
        return {};
    }

    uchar header[13];
    const quint32 bigWidth = qToBigEndian(quint32(width));
    const quint32 bigHeight = qToBigEndian(quint32(height));
    // PNG wants width and height big-endian at offsets 0 and 4, and the five single bytes follow
    // to make 13.
    std::memcpy(header, &bigWidth, 4);
    std::memcpy(header + 4, &bigHeight, 4);
    header[8] = 8;
    header[9] = alpha ? colourTypeRgba : colourTypeRgb;
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // not interlaced

    QByteArray png;
    // The 64 spare bytes cover everything around the compressed data: 8 for the signature, 25 for
    // IHDR and 12 each for the framing of IDAT and IEND, 57 in all. The appends therefore need no
    // reallocation.
    png.reserve(int(compressedSize) + 64);
    png.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header, sizeof header);
    appendChunk(png, "IDAT", compressed.get(), compressedSize);
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
