// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Writes the seed corpus of the image-opening fuzz target into FOLDER: a small
// picture in every format the image plugins can write, a GIF made here (no
// plugin writes GIF), and of each a cut-off copy, a copy with trailing bytes
// and, where the format's header is known, copies declaring inflated sizes.
//
//   fuzzcorpusgenerator FOLDER

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <cstdio>
#include <functional>

namespace
{
// Fills a 24 x 16 picture with a gradient and draws a black diagonal over it. The factors keep
// each channel within a byte: at the far corner, x = 23 and y = 15, red is 230, green 225, blue
// 228 and alpha 248.
QImage samplePicture(bool withAlpha)
{
    QImage image(24, 16, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba(x * 10, y * 15, (x + y) * 6, withAlpha ? 64 + x * 8 : 255));
        }
    }
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(2, 2, 21, 13);
    return image;
}

// The bitwise CRC-32 that PNG puts after each chunk: low bit first, starting from all ones and
// inverted at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // disturb the upper 24 bits.
        crc ^= static_cast<uchar>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A value that would run over the end is dropped and the bytes stay as they are, so patching the
// empty output of a failed writer does nothing. The other two put functions keep the same rule.
void putLittle16(QByteArray &bytes, int offset, quint16 value)
{
    if (offset + 2 <= bytes.size()) {
        qToLittleEndian(value, bytes.data() + offset);
    }
}

void putLittle32(QByteArray &bytes, int offset, quint32 value)
{
    if (offset + 4 <= bytes.size()) {
        qToLittleEndian(value, bytes.data() + offset);
    }
}

void putBig16(QByteArray &bytes, int offset, quint16 value)
{
    if (offset + 2 <= bytes.size()) {
        qToBigEndian(value, bytes.data() + offset);
    }
}

/// A 4-colour GIF: every pixel is its own LZW code, with a clear code before
/// the table grows, so the codes stay three bits wide.
QByteArray gifPicture(int width, int height)
{
    QByteArray gif("GIF89a");
    // The size is stored low byte first, here in the screen header and again in the image
    // descriptor below.
    gif.append(char(width & 0xFF)).append(char(width >> 8)).append(char(height & 0xFF)).append(char(height >> 8));
    gif.append(char(0xF1)).append(char(0)).append(char(0)); // global table of 4 colours
    gif.append(
        QByteArray::fromHex("000000ff0000"
                            "00ff000000ff"));
    gif.append(
        QByteArray::fromHex("21f90401000000"
                            "00")); // graphic control: transparency off
    // The image descriptor, placed at 0, 0; the zero byte after its size means no colour table of
    // its own and no interlacing.
    gif.append(char(0x2C)).append(QByteArray(4, '\0'));
    gif.append(char(width & 0xFF)).append(char(width >> 8)).append(char(height & 0xFF)).append(char(height >> 8));
    gif.append(char(0));
    // With two bits per pixel the codes 0 to 3 are colours, 4 clears the table, 5 ends the data,
    // and reading starts at three bits a code.
    gif.append(char(2)); // minimum code size

    constexpr int clearCode = 4;
    constexpr int endCode = 5;
    QByteArray packed;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    // Codes are packed from the low bit up. Clear, 0, 0 gives nine bits: the byte 0x04 goes out
    // and one bit waits for the next code. At most seven bits wait between calls, so a call never
    // puts out more than one byte.
    auto putCode = [&](int code) {
        bitBuffer |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            packed.append(char(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = 0;
    putCode(clearCode);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The first pixel after a clear adds no table entry and the second adds entry 6. A
            // third would add entry 7, the last that three bits can name, and a decoder would read
            // the next code with four bits.
            if (sinceClear == 2) {
                putCode(clearCode);
                sinceClear = 0;
            }
            // Diagonal bands of 4 x 4 blocks; the remainder keeps the index in the four-colour
            // table and below the clear code.
            putCode((x / 4 + y / 4) % 4);
            ++sinceClear;
        }
    }
    putCode(endCode);
    // The last bits go out in a byte padded with zeros.
    if (bitCount > 0) {
        packed.append(char(bitBuffer & 0xFF));
    }
    // A data block's length is a single byte, hence 255 at most. The 24 x 16 picture takes 384
    // pixel codes, 192 clears and the end code, 1731 bits or 217 bytes, and fits in one block.
    for (int start = 0; start < packed.size(); start += 255) {
        const QByteArray block = packed.mid(start, 255);
        gif.append(char(block.size())).append(block);
    }
    // An empty block ends the picture data and 0x3B ends the file.
    gif.append(char(0)).append(char(0x3B));
    return gif;
}

// Encodes in memory. A failed write gives an empty array, even if some bytes were already put out,
// and callers take empty to mean that the format cannot be written here. A quality of -1 leaves
// the choice to the plugin.
QByteArray written(const QImage &image, const QByteArray &format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

using Inflater = std::function<QByteArray(QByteArray)>;

// The 8-byte signature is followed by the IHDR chunk: length at 8, type at 12, width at 16, height
// at 20 and checksum at 29, so 33 bytes are needed. Like the other inflaters it changes its own
// copy and returns nothing if the header is not found.
QByteArray inflatePng(QByteArray bytes, quint32 width, quint32 height)
{
    if (bytes.size() < 33 || bytes.mid(12, 4) != "IHDR") {
        return {};
    }
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    // The checksum covers the type and the 13 data bytes, 17 in all. With a stale one a decoder
    // could refuse the chunk before it looks at the size.
    qToBigEndian(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

// Scans from behind the two-byte start marker for a baseline, extended or progressive frame
// header. After the marker come two bytes of length and one of precision, then the height at 5 and
// the width at 7, high byte first.
QByteArray inflateJpeg(QByteArray bytes, quint16 width, quint16 height)
{
    for (int i = 2; i + 9 < bytes.size(); ++i) {
        const uchar marker = uchar(bytes[i + 1]);
        if (uchar(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)) {
            putBig16(bytes, i + 5, height);
            putBig16(bytes, i + 7, width);
            return bytes;
        }
    }
    return {};
}

// Handles little-endian files only, and changes only the first directory, whose offset is stored
// at byte 4. An entry takes 12 bytes: tag, type, count, and the value at 8.
QByteArray inflateTiff(QByteArray bytes, quint32 size)
{
    if (!bytes.startsWith("II*")) {
        return {};
    }
    const quint32 ifd = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (ifd + 2 > quint32(bytes.size())) {
        return {};
    }
    const int entries = qFromLittleEndian<quint16>(bytes.constData() + ifd);
    for (int entry = 0; entry < entries; ++entry) {
        const int at = int(ifd) + 2 + entry * 12;
        // A table that runs past the end stops the walk; what was changed before it is kept.
        if (at + 12 > bytes.size()) {
            break;
        }
        const quint16 tag = qFromLittleEndian<quint16>(bytes.constData() + at);
        const quint16 type = qFromLittleEndian<quint16>(bytes.constData() + at + 2);
        // Tags 256 and 257 are the width and the height. Type 3 holds 16 bits, so 200000 is stored
        // there as 65535; otherwise the full 32 bits are written.
        if (tag == 256 || tag == 257) {
            if (type == 3) {
                putLittle16(bytes, at + 8, quint16(qMin<quint32>(size, 0xFFFF)));
            } else {
                putLittle32(bytes, at + 8, size);
            }
        }
    }
    return bytes;
}

// The three bytes searched for are the start code of a lossy key frame; width and height follow
// it. Each has 14 bits of size below two bits of scaling, which the mask leaves at zero, so 16383
// is the largest side.
QByteArray inflateWebp(QByteArray bytes, quint16 size)
{
    const int start = bytes.indexOf(QByteArray::fromHex("9d012a"));
    if (start < 0) {
        return {};
    }
    putLittle16(bytes, start + 3, size & 0x3FFF);
    putLittle16(bytes, start + 5, size & 0x3FFF);
    return bytes;
}

QByteArray inflateIco(QByteArray bytes, quint32 size)
{
    // The 6-byte file header and one 16-byte directory entry, whose last four bytes, at 18, give
    // the offset of the image.
    if (bytes.size() < 22) {
        return {};
    }
    const quint32 imageOffset = qFromLittleEndian<quint32>(bytes.constData() + 18);
    bytes[6] = 0; // 0 means 256
    bytes[7] = 0;
    // The embedded bitmap's own header.
    putLittle32(bytes, int(imageOffset) + 4, size);
    // A bitmap inside an icon counts its mask rows as well, so its height is twice the picture's:
    // 32767 becomes 65534.
    putLittle32(bytes, int(imageOffset) + 8, size * 2);
    return bytes;
}

class CorpusWriter
{
public:
    explicit CorpusWriter(const QString &folder)
        : folder(folder)
    {
    }

    // Empty bytes are passed over without a file or an error: this is how an inflater that found
    // no header leaves its variant out. A failed or short write is reported and remembered, and
    // the run goes on to the next file.
    void add(const QString &name, const QByteArray &bytes)
    {
        if (bytes.isEmpty()) {
            return;
        }
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            failed = true;
        }
        ++count;
    }

    /// The file, two cut-off copies, one with trailing bytes and the inflated ones.
    void addWithVariants(const QString &name, const QByteArray &bytes, const QList<QPair<QString, QByteArray>> &inflated = {})
    {
        add(name, bytes);
        add(name + QStringLiteral("-cut-half"), bytes.left(bytes.size() / 2));
        // At most 40 bytes, and for a shorter file one byte less than the whole, so the copy is
        // always cut.
        add(name + QStringLiteral("-cut-header"), bytes.left(qMin(bytes.size() - 1, 40)));
        add(name + QStringLiteral("-trailing"), bytes + QByteArray(512, '\x5a'));
        for (const auto &variant : inflated) {
            add(name + QStringLiteral("-inflated-") + variant.first, variant.second);
        }
    }

    QString folder;
    int count = 0;
    bool failed = false;
};
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // mkpath also makes missing parents and accepts a folder that exists. One that cannot be made
    // ends here too, with the usage line and status 2.
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    CorpusWriter corpus(QString::fromLocal8Bit(argv[1]));
    const QImage opaque = samplePicture(false);
    const QImage translucent = samplePicture(true);

    // One variant overstates only the width; the other declares 900 million pixels with neither
    // side as long as 40000.
    const QByteArray png = written(translucent, "png");
    corpus.addWithVariants(QStringLiteral("picture.png"),
                           png,
                           {{QStringLiteral("beyond-side"), inflatePng(png, 40000, 16)},
                            {QStringLiteral("beyond-pixels"), inflatePng(png, 30000, 30000)},
                            {QStringLiteral("zero"), inflatePng(png, 0, 0)}});

    const QByteArray jpeg = written(opaque, "jpeg", 90);
    corpus.addWithVariants(QStringLiteral("picture.jpg"),
                           jpeg,
                           {{QStringLiteral("large"), inflateJpeg(jpeg, 65000, 65000)}, {QStringLiteral("zero"), inflateJpeg(jpeg, 0, 0)}});

    QByteArray bmp = written(opaque, "bmp");
    QByteArray bmpLarge = bmp;
    // A BMP header has its width at 18 and its height at 22, as signed 32-bit numbers.
    putLittle32(bmpLarge, 18, 100000);
    putLittle32(bmpLarge, 22, 100000);
    QByteArray bmpNegative = bmp;
    // A negative height means that the rows are stored from the top, so this stays a 16-row
    // picture, read in the other direction.
    putLittle32(bmpNegative, 22, quint32(-16));
    corpus.addWithVariants(QStringLiteral("picture.bmp"), bmp, {{QStringLiteral("large"), bmpLarge}, {QStringLiteral("top-down"), bmpNegative}});

    const QByteArray gif = gifPicture(24, 16);
    QByteArray gifLarge = gif;
    // Only the screen size in the file header grows; the image descriptor still says 24 x 16.
    putLittle16(gifLarge, 6, 65535);
    putLittle16(gifLarge, 8, 65535);
    corpus.addWithVariants(QStringLiteral("picture.gif"), gif, {{QStringLiteral("large"), gifLarge}});

    const QByteArray ico = written(translucent, "ico");
    corpus.addWithVariants(QStringLiteral("picture.ico"), ico, {{QStringLiteral("large"), inflateIco(ico, 0x7FFF)}});

    const QByteArray tiff = written(translucent, "tiff");
    corpus.addWithVariants(QStringLiteral("picture.tiff"),
                           tiff,
                           {{QStringLiteral("large"), inflateTiff(tiff, 200000)}, {QStringLiteral("zero"), inflateTiff(tiff, 0)}});

    const QByteArray webp = written(opaque, "webp", 50);
    corpus.addWithVariants(QStringLiteral("picture.webp"), webp, {{QStringLiteral("large"), inflateWebp(webp, 16383)}});
    // At quality 100 the WebP plugin writes lossless data, which has no lossy frame header to
    // inflate.
    corpus.addWithVariants(QStringLiteral("picture-lossless.webp"), written(translucent, "webp", 100));

    // The other formats the plugins write, as they are.
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    for (const QByteArray &format : formats) {
        // Other names of formats written above, such as jpg, cur and tif, are listed too, so that
        // they are not written a second time.
        static const QList<QByteArray> covered{"png", "jpg", "jpeg", "bmp", "ico", "cur", "tif", "tiff", "webp"};
        if (!covered.contains(format)) {
            corpus.addWithVariants(QStringLiteral("picture.") + QString::fromLatin1(format), written(translucent, format));
        }
    }

    // Checked only after everything is written: a missing plugin still leaves the other seeds in
    // the folder, but the exit status is 1. The GIF needs no check, being made here.
    const bool complete = !png.isEmpty() && !jpeg.isEmpty() && !bmp.isEmpty() && !ico.isEmpty() && !tiff.isEmpty() && !webp.isEmpty();
    if (!complete) {
        std::fprintf(stderr, "an image plugin is missing: PNG, JPEG, BMP, ICO, TIFF and WebP writers are needed\n");
    }
    std::printf("%d seed files in %s\n", corpus.count, qPrintable(corpus.folder));
    return complete && !corpus.failed ? 0 : 1;
}
