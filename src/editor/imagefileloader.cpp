// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefileloader.h"

#include "editor_debug.h"

#include <KLocalizedString>

#include <QFile>
#include <QImageReader>

namespace
{
// Loads an image file in steps that can each refuse it with a message: opening, recognizing the
// format, checking the declared size, checking that a JPEG is complete, and decoding. load() first
// clears what an earlier call left, so afterwards there is either a picture or an error message,
// not both. isCompleteJpeg() follows the marker structure of the file without decoding any pixels;
// these constants are the marker bytes it tells apart.
constexpr uchar markerPrefix = 0xFF;
constexpr uchar startOfImage = 0xD8;
constexpr uchar endOfImage = 0xD9;
constexpr uchar startOfScan = 0xDA;
constexpr uchar temporaryMarker = 0x01;

bool isRestartMarker(uchar marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}
}

ImageFileLoader::ImageFileLoader(const QString &path)
    : path(path)
{
}

QImage ImageFileLoader::image() const
{
    return loadedImage;
}

QString ImageFileLoader::errorMessage() const
{
    return error;
}

bool ImageFileLoader::load()
{
    loadedImage = QImage();
    error.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = i18n("Could not read <b>%1</b>: %2", path, file.errorString());
        return false;
    }

    QImageReader reader(&file);
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        error = i18n("<b>%1</b> is not a valid image file", path);
        return false;
    }

    // Refuse by the declared size, before anything is allocated for the pixels.
    const QSize declared = reader.size();
    // The product is taken in 64 bits: 50000 × 50000 is 2,500,000,000, more than a 32-bit int
    // holds. A format that does not declare its size gives an invalid one and skips this check.
    if (declared.isValid()
        && (declared.width() > maximumSide || declared.height() > maximumSide || qint64(declared.width()) * declared.height() > maximumPixels)) {
        error = i18n("<b>%1</b> is too large to be opened: %2 × %3 pixels", path, QString::number(declared.width()), QString::number(declared.height()));
        return false;
    }

    // The JPEG decoder fills a cut-off picture with grey and reports success.
    if (format == "jpeg" || format == "jpg") {
        bool complete = false;
        // Mapping spares a copy of the file's bytes. Only the yes or no of the check is kept, so
        // the mapping can be released right after it.
        if (uchar *data = file.map(0, file.size())) {
            complete = isCompleteJpeg(data, file.size());
            file.unmap(data);
        } else {
            const QByteArray bytes = file.readAll();
            complete = isCompleteJpeg(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
        }
        if (!complete) {
            error = i18n("<b>%1</b> is damaged or incomplete: the picture data ends too early", path);
            return false;
        }
    }

    // A fresh reader: the first one has already consumed the header.
    file.seek(0);
    QImageReader imageReader(&file, format);
    QImage image;
    // Decodes into a local image, so that loadedImage stays null if the decoder fails.
    if (!imageReader.read(&image) || image.isNull()) {
        qCDebug(VISTREL_EDITOR) << "Reading" << path << "failed:" << imageReader.errorString();
        error = i18n("<b>%1</b> is not a valid image file: %2", path, imageReader.errorString());
        return false;
    }
    loadedImage = image;
    return true;
}

// Steps from marker to marker and succeeds only on reaching the end-of-image marker; running out
// of bytes anywhere before it means the file was cut off. The shortest input that passes is FF D8
// FF D9. Bytes after the end marker are not looked at.
bool ImageFileLoader::isCompleteJpeg(const uchar *data, qint64 size)
{
    if (!data || size < 4 || data[0] != markerPrefix || data[1] != startOfImage) {
        return false;
    }
    qint64 i = 2;
    while (i < size) {
        if (data[i] != markerPrefix) {
            return false;
        }
        while (i < size && data[i] == markerPrefix) {
            ++i; // fill bytes
        }
        if (i >= size) {
            return false;
        }
        const uchar marker = data[i++];
        if (marker == endOfImage) {
            return true;
        }
        // These markers stand alone, with no length after them; reading one would take the
        // following bytes for a length and jump to a wrong place.
        if (marker == temporaryMarker || isRestartMarker(marker)) {
            continue;
        }
        if (i + 2 > size) {
            return false;
        }
        // The length is big-endian and includes its own two bytes: 00 10 means 16, two for the
        // length and 14 of content, so adding it to i lands on the next marker. A value below 2
        // cannot be valid, and 0 would not move i at all.
        const int length = (data[i] << 8) | data[i + 1];
        if (length < 2) {
            return false;
        }
        i += length;
        if (i > size) {
            return false;
        }
        if (marker == startOfScan) {
            // Entropy-coded data: 0xFF is followed by a stuffed 0x00, a restart
            // marker or more fill; anything else is the next marker.
            for (;;) {
                // Each step looks at a pair of bytes, so two must be left; scan data that reaches
                // the end of the file without another marker is incomplete.
                if (i + 1 >= size) {
                    return false;
                }
                if (data[i] == markerPrefix) {
                    const uchar next = data[i + 1];
                    // FF 00 and FF D3 are stepped over as part of the scan, while FF D9 ends it.
                    // The break leaves i on the FF, where the outer loop expects a marker to
                    // begin; a file with several scans comes back here for each of them.
                    if (next != 0x00 && next != markerPrefix && !isRestartMarker(next)) {
                        break;
                    }
                }
                ++i;
            }
        }
    }
    // Reached when the bytes end exactly behind a segment or a lone marker, with no end-of-image
    // marker seen.
    return false;
}
