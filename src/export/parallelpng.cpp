// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "parallelpng.h"

#include <QImage>
#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <vector>

namespace
{
/// Fewer rows are not worth a thread of their own.
constexpr int minimumBandRows = 64;
/// What deflate can look back at: the dictionary a band starts with.
constexpr int windowSize = 32768;
/// IDAT chunks stay well below the format's 2^31 - 1 bytes.
constexpr int largestChunk = 1 << 30;

// The values are the filter type bytes of the PNG format and also index the choices in
// filterRow(), so they cannot be renumbered.
enum Filter : uchar {
    None = 0,
    Sub = 1,
    Up = 2,
    Average = 3,
    Paeth = 4,
};

void appendBigEndian(QByteArray &out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), sizeof big);
}

void appendChunk(QByteArray &out, const char *type, const char *data, int size)
{
    appendBigEndian(out, quint32(size));
    // Taken after the length is appended, because the checksum covers the chunk's type and data
    // but not its length.
    const int start = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBigEndian(out, quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start))));
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    appendChunk(out, type, data.constData(), data.size());
}

/// Row @p y in the file's channel order.
void packRow(const QImage &image, int y, bool alpha, uchar *out)
{
    const auto line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = line[x];
        *out++ = uchar(qRed(pixel));
        *out++ = uchar(qGreen(pixel));
        *out++ = uchar(qBlue(pixel));
        if (alpha) {
            *out++ = uchar(qAlpha(pixel));
        }
    }
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; a
// decoder relies on that same order.
uchar paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return uchar(a);
    }
    return uchar(pb <= pc ? b : c);
}

/// The sum of the filtered bytes as signed values: the smaller, the better it compresses.
quint64 cost(const uchar *row, int size)
{
    quint64 sum = 0;
    for (int i = 0; i < size; ++i) {
        // Differences wrap modulo 256, so 255 stands for -1 and costs 1, while 128 costs 128.
        sum += row[i] < 128 ? row[i] : 256 - row[i];
    }
    return sum;
}

/**
 * Writes the filter byte and the filtered row @p row (after @p previous,
 * zeros above the first row) to @p out, choosing for each row the filter
 * whose bytes are smallest, as the reference library does.
 */
void filterRow(const uchar *row, const uchar *previous, int size, int bytesPerPixel, uchar *out, std::vector<uchar> &candidates)
{
    // One buffer holds the four computed candidates back to back; the caller passes it in again
    // for each row to save allocations.
    candidates.resize(size_t(size) * 4);
    uchar *sub = candidates.data();
    uchar *up = sub + size;
    uchar *average = up + size;
    uchar *paeth = average + size;
    for (int i = 0; i < size; ++i) {
        // The first pixel has no left neighbour, so a and c count as zero there.
        const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int b = previous[i];
        const int c = i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
        sub[i] = uchar(row[i] - a);
        up[i] = uchar(row[i] - b);
        average[i] = uchar(row[i] - ((a + b) >> 1));
        paeth[i] = uchar(row[i] - paethPredictor(a, b, c));
    }
    const uchar *choices[] = {row, sub, up, average, paeth};
    int best = None;
    quint64 bestCost = cost(row, size);
    for (int filter = Sub; filter <= Paeth; ++filter) {
        const quint64 filterCost = cost(choices[filter], size);
        // Strictly smaller, so a tie keeps the lower filter number.
        if (filterCost < bestCost) {
            best = filter;
            bestCost = filterCost;
        }
    }
    out[0] = uchar(best);
    std::copy(choices[best], choices[best] + size, out + 1);
}

// A strip of neighbouring rows, filled in stages: encode() sets the rows, filterBand() the
// filtered bytes, compressBand() the rest.
struct Band {
    int firstRow = 0;
    int rowCount = 0;
    /// Filter bytes and filtered rows.
    std::vector<uchar> filtered;
    std::vector<uchar> compressed;
    uLong adler = 0;
};

void filterBand(const QImage &image, bool alpha, Band &band)
{
    const int bytesPerPixel = alpha ? 4 : 3;
    const int rowSize = image.width() * bytesPerPixel;
    std::vector<uchar> previous(static_cast<size_t>(rowSize), 0);
    std::vector<uchar> current(static_cast<size_t>(rowSize));
    std::vector<uchar> candidates;
    // The row above belongs to another band but is read from the image itself, so filtering across
    // the seam needs no other thread's result.
    if (band.firstRow > 0) {
        packRow(image, band.firstRow - 1, alpha, previous.data());
    }
    band.filtered.resize(size_t(band.rowCount) * size_t(rowSize + 1));
    for (int i = 0; i < band.rowCount; ++i) {
        packRow(image, band.firstRow + i, alpha, current.data());
        filterRow(current.data(), previous.data(), rowSize, bytesPerPixel, band.filtered.data() + size_t(i) * size_t(rowSize + 1), candidates);
        // The row just packed becomes the previous one without copying; the old buffer is
        // overwritten next.
        std::swap(previous, current);
    }
}

/// Raw deflate of the band, primed with the end of the band before it; only the last one ends the stream.
bool compressBand(Band &band, const Band *before, bool last)
{
    z_stream stream{};
    // Negative window bits give raw deflate without header or trailer, which encode() writes once
    // around all bands.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    bool compressed = true;
    if (before && !before->filtered.empty()) {
        // A decoder still holds these last bytes of the band before in its window, so matches may
        // reach back across the seam. That band must be completely filtered by now.
        const size_t dictionarySize = std::min(before->filtered.size(), size_t(windowSize));
        compressed = deflateSetDictionary(&stream, before->filtered.data() + before->filtered.size() - dictionarySize, uInt(dictionarySize)) == Z_OK;
    }
    // Room for all of it, the flush markers included.
    band.compressed.resize(deflateBound(&stream, uLong(band.filtered.size())) + 16);
    stream.next_in = band.filtered.data();
    stream.avail_in = uInt(band.filtered.size());
    stream.next_out = band.compressed.data();
    stream.avail_out = uInt(band.compressed.size());
    // A sync flush ends on a byte boundary without a final block, which lets the next band's data
    // be appended directly; only the last band may finish the stream.
    compressed = compressed && deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) == (last ? Z_STREAM_END : Z_OK) && stream.avail_in == 0;
    band.compressed.resize(band.compressed.size() - stream.avail_out);
    deflateEnd(&stream);
    band.adler = adler32(1, band.filtered.data(), uInt(band.filtered.size()));
    return compressed;
}

// Calls work with each band's index, the first on the calling thread, and returns once all are
// done. The wait matters because the callers' lambdas hold references to their locals.
template<typename Work>
void onThreads(std::vector<Band> &bands, const Work &work)
{
    std::vector<std::future<void>> running;
    running.reserve(bands.size());
    for (size_t i = 1; i < bands.size(); ++i) {
        running.push_back(std::async(std::launch::async, work, i));
    }
    work(0);
    for (std::future<void> &band : running) {
        band.get();
    }
}
}

namespace ParallelPng
{
// Filters all bands, then compresses them, and finally joins the results in row order into one PNG
// file. An empty array means a null image or a band that failed to compress.
QByteArray encode(const QImage &source)
{
    if (source.isNull()) {
        return QByteArray();
    }
    const bool alpha = source.hasAlphaChannel();
    // Both formats store 32-bit QRgb pixels, which the cast in packRow() depends on.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    // With 8 threads, 1000 rows allow 15 bands but get 8; 100 rows stay in one.
    const int bandCount = std::clamp(image.height() / minimumBandRows, 1, std::max(1, QThread::idealThreadCount()));
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        // Computing both ends by the same division leaves no gap or overlap: 1000 rows in 3 bands
        // start at 0, 333 and 666, with the last taking 334.
        bands[size_t(i)].firstRow = image.height() * i / bandCount;
        bands[size_t(i)].rowCount = image.height() * (i + 1) / bandCount - bands[size_t(i)].firstRow;
    }
    // A pass of its own, since compressing a band reads the filtered bytes of the one before it.
    onThreads(bands, [&](size_t i) {
        filterBand(image, alpha, bands[i]);
    });
    // Not a vector of bool, whose packed bits would make threads write to the same memory.
    std::vector<char> compressed(bands.size(), 0);
    onThreads(bands, [&](size_t i) {
        compressed[i] = compressBand(bands[i], i > 0 ? &bands[i - 1] : nullptr, i + 1 == bands.size());
    });
    if (std::find(compressed.begin(), compressed.end(), 0) != compressed.end()) {
        return QByteArray();
    }

    // The zlib stream: header, the bands' deflate data, the Adler-32 of all rows.
    QByteArray stream("\x78\x9c", 2);
    // Starts from the checksum of no data; each band's own is then combined in row order, using
    // its uncompressed length.
    uLong adler = adler32(0, nullptr, 0);
    for (const Band &band : bands) {
        stream.append(reinterpret_cast<const char *>(band.compressed.data()), int(band.compressed.size()));
        adler = adler32_combine(adler, band.adler, z_off_t(band.filtered.size()));
    }
    appendBigEndian(stream, quint32(adler));

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(image.height()));
    header.append(char(8)); // bits a channel
    header.append(char(alpha ? 6 : 2)); // RGBA or RGB
    header.append(3, char(0)); // deflate, adaptive filters, not interlaced
    appendChunk(out, "IHDR", header);
    // Left out unless both resolutions are positive.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian(resolution, quint32(image.dotsPerMeterX()));
        appendBigEndian(resolution, quint32(image.dotsPerMeterY()));
        resolution.append(char(1)); // per metre
        appendChunk(out, "pHYs", resolution);
    }
    const QStringList keys = image.textKeys();
    for (const QString &key : keys) {
        // The format limits a keyword to 79 Latin-1 bytes and forbids an empty one; the zero byte
        // separates it from the text.
        const QByteArray latinKey = key.toLatin1().left(79);
        if (!latinKey.isEmpty()) {
            appendChunk(out, "tEXt", latinKey + '\0' + image.text(key).toLatin1());
        }
    }
    for (int offset = 0; offset < stream.size(); offset += largestChunk) {
        appendChunk(out, "IDAT", stream.constData() + offset, std::min(largestChunk, int(stream.size()) - offset));
    }
    appendChunk(out, "IEND", QByteArray());
    return out;
}
}
