// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "decodedframesizes.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr uchar pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uchar mngSignature[] = {0x8a, 'M', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uchar jpeg2000Signature[] = {0x00, 0x00, 0x00, 0x0c, 'j', 'P', ' ', ' '};
constexpr uchar jpeg2000CodeStream[] = {0xff, 0x4f, 0xff, 0x51};
constexpr qint64 pngHeaderEnd = 24; // signature, chunk length and type, width, height

/// Raw ICNS icons are decoded at the size their type names, never larger than this.
constexpr int largestRawIcnsSide = 1024;

/// The bytes of a file, read without ever stepping past its end.
class Bytes
{
public:
    Bytes(const uchar *data, qint64 size)
        : data(data)
        , size(size)
    {
    }

    bool has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
    }

    template<size_t N>
    bool startsWith(qint64 offset, const uchar (&prefix)[N]) const
    {
        return has(offset, N) && std::memcmp(data + offset, prefix, N) == 0;
    }

    quint32 le16(qint64 offset) const
    {
        return qFromLittleEndian<quint16>(data + offset);
    }

    quint32 le32(qint64 offset) const
    {
        return qFromLittleEndian<quint32>(data + offset);
    }

    quint32 be32(qint64 offset) const
    {
        return qFromBigEndian<quint32>(data + offset);
    }

    QByteArray text(qint64 offset, qint64 count) const
    {
        return QByteArray(reinterpret_cast<const char *>(data + offset), int(count));
    }

    const uchar *data;
    qint64 size;
};

/// A size from header fields, saturated so that nonsense stays out of range.
QSize frameSize(quint64 width, quint64 height)
{
    constexpr quint64 saturated = std::numeric_limits<int>::max();
    return QSize(int(std::min(width, saturated)), int(std::min(height, saturated)));
}

/// The magnitude of a signed header field: bitmaps store their rows top
/// down under a negative height, and are decoded at its magnitude.
quint64 magnitude(qint64 value)
{
    return quint64(value < 0 ? -value : value);
}

QSize pngSize(const Bytes &bytes, qint64 offset)
{
    if (!bytes.has(offset, pngHeaderEnd)) {
        return QSize();
    }
    return frameSize(bytes.be32(offset + 16), bytes.be32(offset + 20));
}

/// Where an entry of an icon or ICNS file says its data lies.
struct Entry {
    qint64 offset;
    qint64 length;
};

/// The entries of an icon file whose headers the file holds.
QList<Entry> iconEntries(const Bytes &bytes)
{
    QList<Entry> entries;
    if (!bytes.has(0, 6)) {
        return entries;
    }
    const quint32 count = bytes.le16(4);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * qint64(i);
        if (!bytes.has(entry, 16)) {
            break;
        }
        entries << Entry{bytes.le32(entry + 12), bytes.le32(entry + 8)};
    }
    return entries;
}

/// Every entry of an icon file: the size it lists and the size of the PNG
/// or bitmap it holds, which is what the plugin decodes.
QList<QSize> iconFrameSizes(const Bytes &bytes, const QSize &reportedSize)
{
    QList<QSize> sizes{reportedSize};
    const QList<Entry> entries = iconEntries(bytes);
    for (int i = 0; i < entries.size(); ++i) {
        const qint64 entry = 6 + 16 * qint64(i);
        const int listedWidth = bytes.data[entry] ? bytes.data[entry] : 256;
        const int listedHeight = bytes.data[entry + 1] ? bytes.data[entry + 1] : 256;
        sizes << QSize(listedWidth, listedHeight);
        const qint64 offset = entries.at(i).offset;
        if (bytes.startsWith(offset, pngSignature)) {
            sizes << pngSize(bytes, offset);
        } else if (bytes.has(offset, 12)) {
            // A bitmap header: its height counts the colour and the mask rows.
            const auto width = qint32(bytes.le32(offset + 4));
            const auto height = qint32(bytes.le32(offset + 8));
            sizes << frameSize(magnitude(width), magnitude(height) / 2);
        }
    }
    return sizes;
}

/// The size of a bitmap file as its header gives it, signed: 16-bit fields
/// in the oldest (OS/2 1.x) header, 32-bit ones in every later header.
QSize bitmapSize(const Bytes &bytes, const QSize &reportedSize)
{
    constexpr qint64 infoHeader = 14;
    constexpr quint32 os2HeaderSize = 12;
    if (!bytes.has(infoHeader, 4)) {
        return reportedSize;
    }
    if (bytes.le32(infoHeader) == os2HeaderSize) {
        if (!bytes.has(infoHeader + 4, 4)) {
            return reportedSize;
        }
        return frameSize(magnitude(qint16(bytes.le16(infoHeader + 4))), magnitude(qint16(bytes.le16(infoHeader + 6))));
    }
    if (!bytes.has(infoHeader + 4, 8)) {
        return reportedSize;
    }
    return frameSize(magnitude(qint32(bytes.le32(infoHeader + 4))), magnitude(qint32(bytes.le32(infoHeader + 8))));
}

constexpr qint64 icnsHeaderSize = 8;

/// The elements of an ICNS file as the plugin finds them: one after the
/// other up to the end of the file (not of the length the file header
/// gives), and those inside the containers of icon variants. A table of
/// contents that disagrees with the elements after it makes them untold:
/// the plugin then reads where the table points.
struct IcnsElements {
    QList<Entry> pictures;
    bool untold = false;
    bool overrunsFile = false;
};

bool isIcnsVariantContainer(const QByteArray &type)
{
    return type == "tile" || type == "over" || type == "open" || type == "drop" || type == "odrp";
}

/// The elements in [@p from, @p end), into @p elements; false when one claims to reach past @p end.
bool walkIcnsElements(const Bytes &bytes, qint64 from, qint64 end, IcnsElements &elements, QList<QPair<QByteArray, qint64>> *headers = nullptr)
{
    qint64 element = from;
    while (element + icnsHeaderSize <= end) {
        const QByteArray type = bytes.text(element, 4);
        const qint64 length = bytes.be32(element + 4);
        if (type == QByteArray(4, '\0') || length < icnsHeaderSize) {
            // The plugin ends its scan on such an element.
            break;
        }
        if (length > end - element) {
            return false;
        }
        if (headers) {
            *headers << qMakePair(type, length);
        }
        const qint64 content = element + icnsHeaderSize;
        if (isIcnsVariantContainer(type)) {
            if (!walkIcnsElements(bytes, content, element + length, elements)) {
                return false;
            }
        } else if (type != "TOC " && type != "icnV" && type != "clut") {
            elements.pictures << Entry{content, length - icnsHeaderSize};
        }
        element += length;
    }
    return true;
}

IcnsElements icnsElements(const Bytes &bytes)
{
    IcnsElements elements;
    if (!bytes.has(0, icnsHeaderSize)) {
        return elements;
    }
    if (bytes.be32(4) > quint64(bytes.size)) {
        elements.overrunsFile = true;
        return elements;
    }
    QList<QPair<QByteArray, qint64>> headers;
    elements.overrunsFile = !walkIcnsElements(bytes, icnsHeaderSize, bytes.size, elements, &headers);
    if (!headers.isEmpty() && headers.constFirst().first == "TOC ") {
        const qint64 tableEnd = icnsHeaderSize + headers.constFirst().second;
        const qint64 listed = (headers.constFirst().second - icnsHeaderSize) / icnsHeaderSize;
        for (qint64 i = 0; i < listed && !elements.untold; ++i) {
            const qint64 entry = 2 * icnsHeaderSize + i * icnsHeaderSize;
            elements.untold = entry + icnsHeaderSize > tableEnd || i + 1 >= headers.size()
                || headers.at(i + 1) != qMakePair(bytes.text(entry, 4), qint64(bytes.be32(entry + 4)));
        }
    }
    return elements;
}

/// Every element of an ICNS file that holds a picture: PNG data is decoded at
/// its own size, JPEG 2000 at a size not read here, raw icons at their type's.
QList<QSize> icnsFrameSizes(const Bytes &bytes)
{
    const IcnsElements elements = icnsElements(bytes);
    if (elements.untold) {
        return {QSize()};
    }
    QList<QSize> sizes;
    for (const Entry &element : elements.pictures) {
        if (bytes.startsWith(element.offset, pngSignature)) {
            sizes << pngSize(bytes, element.offset);
        } else if (bytes.startsWith(element.offset, jpeg2000Signature) || bytes.startsWith(element.offset, jpeg2000CodeStream)) {
            sizes << QSize();
        } else {
            sizes << QSize(largestRawIcnsSide, largestRawIcnsSide);
        }
    }
    return sizes;
}

/// The frame and every embedded picture of an MNG file. Only a plain
/// sequence of PNG pictures is vouched for: chunks that copy, magnify or
/// repeat objects, JPEG pictures and anything unknown make the sizes untold.
QList<QSize> mngFrameSizes(const Bytes &bytes)
{
    static const QSet<QByteArray> plainChunks{
        "MHDR", "MEND", "TERM", "BACK", "FRAM", "DEFI", "SAVE", "SEEK", "nEED", "IHDR", "PLTE", "tRNS", "IDAT",
        "IEND", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "bKGD", "pHYs", "tEXt", "zTXt", "iTXt", "tIME",
    };
    if (!bytes.startsWith(0, mngSignature)) {
        return {};
    }
    QList<QSize> sizes;
    qint64 chunk = sizeof(mngSignature);
    bool ended = false;
    while (!ended && bytes.has(chunk, 8)) {
        const qint64 length = bytes.be32(chunk);
        const QByteArray type = bytes.text(chunk + 4, 4);
        if (!plainChunks.contains(type)) {
            return {};
        }
        if (type == "MHDR" || type == "IHDR") {
            if (!bytes.has(chunk + 8, 8)) {
                return {};
            }
            sizes << frameSize(bytes.be32(chunk + 8), bytes.be32(chunk + 12));
        }
        ended = type == "MEND";
        chunk += 12 + length;
    }
    return sizes;
}
}

QList<QSize> decodedFrameSizes(const QByteArray &format, const uchar *data, qint64 size, const QSize &reportedSize)
{
    const Bytes bytes(data, data ? size : 0);
    if (format == "ico" || format == "cur") {
        return iconFrameSizes(bytes, reportedSize);
    }
    if (format == "icns") {
        return icnsFrameSizes(bytes);
    }
    if (format == "mng") {
        return mngFrameSizes(bytes);
    }
    if (format == "bmp") {
        return {bitmapSize(bytes, reportedSize)};
    }
    return {reportedSize};
}

bool claimsBeyondEnd(const QByteArray &format, const uchar *data, qint64 size)
{
    const Bytes bytes(data, data ? size : 0);
    if (format == "ico" || format == "cur") {
        // The plugin reads a bitmap by its header, PNG data by the claim.
        const QList<Entry> entries = iconEntries(bytes);
        return std::any_of(entries.cbegin(), entries.cend(), [&](const Entry &entry) {
            return bytes.startsWith(entry.offset, pngSignature) && !bytes.has(entry.offset, entry.length);
        });
    }
    if (format == "icns") {
        return icnsElements(bytes).overrunsFile;
    }
    return false;
}
