// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "declaredsizepng.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

/// Image files of every format, built byte by byte where no writer exists,
/// and their hostile variants: headers that claim a small picture while the
/// content holds a large one, headers that claim a large one, headers that
/// claim nothing.
namespace ImageCorpus
{
/// A side a header may declare: its square is beyond the pixel limit, while
/// the side itself stays below the limit of a side.
constexpr quint32 hostileSide = 30000;
/// The side of the pictures hidden behind small headers: beyond both limits,
/// and large enough that even one byte a pixel passes the memory bound.
constexpr quint32 hiddenSide = 40000;

inline QByteArray le16(quint32 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

inline QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

inline QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

/// A small picture of known pixels, the genuine content of every format.
inline QImage pattern(const QSize &size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
        }
    }
    return image;
}

inline QByteArray written(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
    }
    return buffer.data();
}

inline QByteArray zlibStream(const QByteArray &raw)
{
    return qCompress(raw, 9).mid(4); // without Qt's length prefix
}

/// The raw deflate data inside a zlib stream.
inline QByteArray deflated(const QByteArray &raw)
{
    const QByteArray stream = zlibStream(raw);
    return stream.mid(2, stream.size() - 6);
}

/// A real PNG of w × h black pixels in one bit of grey: about 110 KB even at the hostile size.
inline QByteArray blackPng(quint32 width, quint32 height)
{
    QByteArray header = be32(width) + be32(height);
    header += char(1); // bit depth
    header += char(0); // grey
    header += QByteArray(3, '\0');
    const qint64 rowBytes = 1 + (qint64(width) + 7) / 8; // with the filter byte
    const QByteArray raw(rowBytes * height, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + DeclaredSizePng::pngChunk("IHDR", header) + DeclaredSizePng::pngChunk("IDAT", zlibStream(raw))
        + DeclaredSizePng::pngChunk("IEND", QByteArray());
}

/// The hidden picture, made once.
inline const QByteArray &hostilePng()
{
    static const QByteArray png = blackPng(hiddenSide, hiddenSide);
    return png;
}

/// A PNG's chunks without its signature, as they are embedded in MNG.
inline QByteArray pngChunks(const QByteArray &png)
{
    return png.mid(8);
}

// ---- GIF ----

/// LZW data of palette indices 0 and 1, as data sub-blocks. A clear code
/// after every two pixels keeps the codes three bits wide.
inline QByteArray gifPixelData(const QList<int> &indices)
{
    constexpr int clearCode = 4;
    constexpr int endCode = 5;
    QList<int> codes{clearCode};
    for (int i = 0; i < indices.size(); ++i) {
        if (i > 0 && i % 2 == 0) {
            codes << clearCode;
        }
        codes << indices.at(i);
    }
    codes << endCode;
    QByteArray packed;
    quint32 bits = 0;
    int bitCount = 0;
    for (int code : std::as_const(codes)) {
        bits |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            packed += char(bits & 0xff);
            bits >>= 8;
            bitCount -= 8;
        }
    }
    if (bitCount > 0) {
        packed += char(bits & 0xff);
    }
    QByteArray blocks(1, char(2)); // minimum code size
    for (int i = 0; i < packed.size(); i += 255) {
        const QByteArray block = packed.mid(i, 255);
        blocks += char(block.size());
        blocks += block;
    }
    blocks += char(0);
    return blocks;
}

/// A GIF whose logical screen and one frame have the given sizes.
inline QByteArray gif(quint32 screenWidth, quint32 screenHeight, quint32 frameWidth, quint32 frameHeight, const QByteArray &pixelData)
{
    QByteArray data("GIF89a");
    data += le16(screenWidth) + le16(screenHeight);
    data += char(0x80); // a global table of two colours
    data += char(0);
    data += char(0);
    data += QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    data += char(0x2c);
    data += le16(0) + le16(0) + le16(frameWidth) + le16(frameHeight);
    data += char(0);
    data += pixelData;
    data += char(0x3b);
    return data;
}

/// A real GIF of a w × h checkerboard.
inline QByteArray checkerGif(int width, int height)
{
    QList<int> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            indices << ((x + y) % 2);
        }
    }
    return gif(width, height, width, height, gifPixelData(indices));
}

// ---- ICO and CUR ----

struct IconEntry {
    quint8 width; // 0 stands for 256
    quint8 height;
    QByteArray data;
    /// The length the entry claims for its data; 0 for the data's own.
    quint32 claimedLength = 0;
};

inline QByteArray iconFile(quint16 type, const QList<IconEntry> &entries)
{
    QByteArray data = le16(0) + le16(type) + le16(entries.size());
    quint32 offset = 6 + 16 * entries.size();
    QByteArray images;
    for (const IconEntry &entry : entries) {
        data += char(entry.width);
        data += char(entry.height);
        data += char(0);
        data += char(0);
        data += le16(1) + le16(32);
        data += le32(entry.claimedLength ? entry.claimedLength : entry.data.size()) + le32(offset);
        offset += entry.data.size();
        images += entry.data;
    }
    return data + images;
}

/// The device-independent bitmap of an icon entry: a header and nothing more.
inline QByteArray iconBitmapHeader(quint32 width, quint32 height)
{
    return le32(40) + le32(width) + le32(height * 2) + le16(1) + le16(32) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
}

// ---- ICNS ----

inline QByteArray icnsElement(const QByteArray &type, const QByteArray &data)
{
    return type + be32(8 + data.size()) + data;
}

/// An element that claims @p claimedLength bytes, its header included.
inline QByteArray icnsElementClaiming(const QByteArray &type, quint32 claimedLength, const QByteArray &data)
{
    return type + be32(claimedLength) + data;
}

/// An ICNS file whose header gives its length as @p claimedLength, or its own.
inline QByteArray icns(const QByteArray &elements, quint32 claimedLength = 0)
{
    return QByteArray("icns") + be32(claimedLength ? claimedLength : 8 + elements.size()) + elements;
}

/// A table of contents listing the types and lengths of @p elements.
inline QByteArray icnsTableOfContents(const QList<QByteArray> &elements)
{
    QByteArray entries;
    for (const QByteArray &element : elements) {
        entries += element.left(8);
    }
    return icnsElement("TOC ", entries);
}

// ---- MNG ----

/// An MNG of one PNG picture, after @p before (more chunks).
inline QByteArray mng(quint32 frameWidth, quint32 frameHeight, const QByteArray &embeddedPng, const QByteArray &before = QByteArray())
{
    const QByteArray header = be32(frameWidth) + be32(frameHeight) + be32(1) + be32(0) + be32(0) + be32(0) + be32(0);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + DeclaredSizePng::pngChunk("MHDR", header) + before + pngChunks(embeddedPng)
        + DeclaredSizePng::pngChunk("MEND", QByteArray());
}

/// A chunk that magnifies the first object @p factor times in both directions.
inline QByteArray magnification(quint16 factor)
{
    QByteArray data = QByteArray(4, '\0'); // first and last object 0
    data += char(1); // replicate pixels
    QByteArray big(2, '\0');
    qToBigEndian<quint16>(factor, big.data());
    data += big + big; // across and down
    return DeclaredSizePng::pngChunk("MAGN", data);
}

// ---- SVG ----

inline QByteArray svg(const QByteArray &sizeAttributes)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + sizeAttributes + "><rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#c03010\"/></svg>\n";
}

inline QByteArray gzip(const QByteArray &raw)
{
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10) + deflated(raw) + le32(DeclaredSizePng::crc32(raw)) + le32(raw.size());
}

// ---- TGA ----

inline QByteArray tga(quint32 width, quint32 height, const QByteArray &pixels)
{
    QByteArray data(3, '\0');
    data[2] = 2; // uncompressed true colour
    data += QByteArray(5, '\0');
    data += le16(0) + le16(0) + le16(width) + le16(height);
    data += char(24);
    data += char(0); // bottom row first
    // The TrueVision 2.0 footer, without which the plugin does not take the file.
    return data + pixels + le32(0) + le32(0) + QByteArray("TRUEVISION-XFILE.", 18);
}

inline QByteArray patternTga()
{
    const QImage image = pattern();
    QByteArray pixels;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            pixels += char(qBlue(rgb));
            pixels += char(qGreen(rgb));
            pixels += char(qRed(rgb));
        }
    }
    return tga(image.width(), image.height(), pixels);
}

// ---- WBMP ----

inline QByteArray wbmpInteger(quint32 value)
{
    QByteArray bytes(1, char(value & 0x7f));
    while (value >>= 7) {
        bytes.prepend(char(0x80 | (value & 0x7f)));
    }
    return bytes;
}

inline QByteArray wbmp(quint32 width, quint32 height, const QByteArray &rows)
{
    return QByteArray(2, '\0') + wbmpInteger(width) + wbmpInteger(height) + rows;
}

// ---- patching what the writers give ----

/// Sets the size in a BMP's information header.
inline QByteArray bmpWithSize(QByteArray bmp, qint32 width, qint32 height)
{
    bmp.replace(18, 4, le32(quint32(width)));
    bmp.replace(22, 4, le32(quint32(height)));
    return bmp;
}

/// A one-bit bitmap of @p fileSize bytes whatever its header declares, as a
/// fuzzer finds them: the rows run out long before the height. The oldest
/// (OS/2) header has 16-bit signed sides, every later one 32-bit signed sides;
/// a negative height stores the rows top down.
inline QByteArray oneBitBitmap(qint32 width, qint32 height, bool os2Header = false, int fileSize = 162)
{
    const int headerSize = os2Header ? 12 : 40;
    const QByteArray palette = os2Header ? QByteArray("\0\0\0\xff\xff\xff", 6) : QByteArray("\0\0\0\0\xff\xff\xff\0", 8);
    QByteArray bytes = QByteArray("BM") + le32(fileSize) + le32(0) + le32(14 + headerSize + palette.size()) + le32(headerSize);
    if (os2Header) {
        bytes += le16(quint16(width)) + le16(quint16(height)) + le16(1) + le16(1);
    } else {
        bytes += le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(1) + QByteArray(24, '\0');
    }
    bytes += palette;
    bytes += QByteArray(fileSize - bytes.size(), '\x55');
    return bytes;
}

/// Sets the size in a JPEG's start-of-frame segment.
inline QByteArray jpegWithSize(QByteArray jpeg, quint16 width, quint16 height)
{
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        if (uchar(jpeg.at(i)) == 0xff && uchar(jpeg.at(i + 1)) >= 0xc0 && uchar(jpeg.at(i + 1)) <= 0xc2) {
            qToBigEndian<quint16>(height, jpeg.data() + i + 5);
            qToBigEndian<quint16>(width, jpeg.data() + i + 7);
            return jpeg;
        }
    }
    qFatal("no frame header in the JPEG");
    return jpeg;
}

/// Sets the width and length tags in the first directory of a little-endian TIFF.
inline QByteArray tiffWithSize(QByteArray tiff, quint32 width, quint32 height)
{
    if (!tiff.startsWith("II*")) {
        qFatal("not a little-endian TIFF");
    }
    const quint32 directory = qFromLittleEndian<quint32>(tiff.constData() + 4);
    const quint16 count = qFromLittleEndian<quint16>(tiff.constData() + directory);
    for (quint16 i = 0; i < count; ++i) {
        char *entry = tiff.data() + directory + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        const quint16 type = qFromLittleEndian<quint16>(entry + 2);
        if (tag != 256 && tag != 257) {
            continue;
        }
        const quint32 value = tag == 256 ? width : height;
        if (type == 3) {
            qToLittleEndian<quint16>(quint16(value), entry + 8);
        } else {
            qToLittleEndian<quint32>(value, entry + 8);
        }
    }
    return tiff;
}

/// A WebP of the writer's frame behind an extended header claiming another canvas.
inline QByteArray webpWithCanvas(const QByteArray &webp, quint32 width, quint32 height)
{
    const QByteArray frame = webp.mid(12); // the frame's chunk
    QByteArray extended("VP8X");
    extended += le32(10);
    extended += QByteArray(4, '\0');
    extended += le32(width - 1).left(3);
    extended += le32(height - 1).left(3);
    const QByteArray body = QByteArray("WEBP") + extended + frame;
    return QByteArray("RIFF") + le32(body.size()) + body;
}
}
