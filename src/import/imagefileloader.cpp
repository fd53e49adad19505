// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefileloader.h"

#include "decodedframesizes.h"
#include "import_debug.h"

#include <KLocalizedString>

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr uchar markerPrefix = 0xFF;
constexpr uchar startOfImage = 0xD8;
constexpr uchar endOfImage = 0xD9;
constexpr uchar startOfScan = 0xDA;
constexpr uchar temporaryMarker = 0x01;

bool isRestartMarker(uchar marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

bool isTooLarge(const QSize &size)
{
    return size.width() > ImageFileLoader::maximumSide || size.height() > ImageFileLoader::maximumSide
        || qint64(size.width()) * size.height() > ImageFileLoader::maximumPixels;
}

/// Runs @p check on the whole file, mapped where the file allows it.
template<typename Check>
auto withContents(QFile &file, Check check)
{
    if (uchar *data = file.map(0, file.size())) {
        const auto result = check(data, file.size());
        file.unmap(data);
        return result;
    }
    file.seek(0);
    const QByteArray bytes = file.readAll();
    return check(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

/// A file opened from a descriptor that keeps its name: the image reader
/// chooses a plugin by the name's suffix before it looks at the contents.
class NamedDescriptorFile : public QFile
{
public:
    explicit NamedDescriptorFile(const QString &name)
        : name(name)
    {
    }

    QString fileName() const override
    {
        return name;
    }

private:
    QString name;
};

/// Why a file of this type cannot be opened as a picture; empty for a regular file.
QString notAFileReason(mode_t mode)
{
    if (S_ISREG(mode)) {
        return QString();
    }
    if (S_ISDIR(mode)) {
        return i18n("it is a folder");
    }
    if (S_ISFIFO(mode)) {
        return i18n("it is a named pipe, not a file");
    }
    if (S_ISSOCK(mode)) {
        return i18n("it is a socket, not a file");
    }
    return i18n("it is a device, not a file");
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
    const QString name = path.toHtmlEscaped();

    const auto cannotRead = [&](const QString &reason) {
        error = i18n("Could not read <b>%1</b>: %2", name, reason);
        return false;
    };
    const auto systemError = [] {
        return QString::fromLocal8Bit(std::strerror(errno)).toHtmlEscaped();
    };
    // Opened without waiting, and looked at before anything reads it: opening
    // a named pipe would wait for a writer, and a device may never end.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return cannotRead(systemError());
    }
    NamedDescriptorFile file(path);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return cannotRead(file.errorString().toHtmlEscaped());
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        return cannotRead(systemError());
    }
    const QString notAFile = notAFileReason(status.st_mode);
    if (!notAFile.isEmpty()) {
        return cannotRead(notAFile);
    }

    QImageReader reader(&file);
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        error = i18n("<b>%1</b> is not a valid image file", name);
        return false;
    }
    const QSize reported = reader.size();

    const auto endsTooEarly = [&] {
        error = i18n("<b>%1</b> is damaged or incomplete: the picture data ends too early", name);
        return false;
    };
    // The JPEG decoder fills a cut-off picture with grey and reports success.
    if ((format == "jpeg" || format == "jpg") && !withContents(file, &ImageFileLoader::isCompleteJpeg)) {
        return endsTooEarly();
    }
    // An icon entry that claims more than the file holds is allocated at its
    // claim by the plugin, before anything is read.
    const bool overrun = withContents(file, [&](const uchar *data, qint64 size) {
        return claimsBeyondEnd(format, data, size);
    });
    if (overrun) {
        return endsTooEarly();
    }

    // Refuse by the size of what the plugin will decode, before anything is
    // allocated for the pixels.
    const QList<QSize> frames = withContents(file, [&](const uchar *data, qint64 size) {
        return decodedFrameSizes(format, data, size, reported);
    });
    const auto tooLarge = [&](const QSize &size) {
        error = i18n("<b>%1</b> is too large to be opened: %2 × %3 pixels", name, QString::number(size.width()), QString::number(size.height()));
        return false;
    };
    for (const QSize &frame : frames) {
        if (isTooLarge(frame)) {
            return tooLarge(frame);
        }
    }
    const bool untold = frames.isEmpty() || std::any_of(frames.cbegin(), frames.cend(), [](const QSize &frame) {
                            return !frame.isValid() || frame.isEmpty();
                        });
    if (untold) {
        error = i18n("<b>%1</b> cannot be opened: the file does not say how large its picture is", name);
        return false;
    }

    // A fresh reader: the first one has already consumed the header.
    file.seek(0);
    QImageReader imageReader(&file, format);
    QImage image;
    if (!imageReader.read(&image) || image.isNull()) {
        qCDebug(VISTREL_IMPORT) << "Reading" << path << "failed:" << imageReader.errorString();
        error = i18n("<b>%1</b> is not a valid image file: %2", name, imageReader.errorString().toHtmlEscaped());
        return false;
    }
    // Should a plugin still decode beyond what its file said, the picture
    // goes no further.
    if (isTooLarge(image.size())) {
        qCWarning(VISTREL_IMPORT) << "The" << format << "plugin decoded" << path << "at" << image.size() << "beyond the frame sizes read before";
        return tooLarge(image.size());
    }
    loadedImage = image;
    return true;
}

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
        if (marker == temporaryMarker || isRestartMarker(marker)) {
            continue;
        }
        if (i + 2 > size) {
            return false;
        }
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
                if (i + 1 >= size) {
                    return false;
                }
                if (data[i] == markerPrefix) {
                    const uchar next = data[i + 1];
                    if (next != 0x00 && next != markerPrefix && !isRestartMarker(next)) {
                        break;
                    }
                }
                ++i;
            }
        }
    }
    return false;
}
