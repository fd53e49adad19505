// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturewriter.h"

#include "atomicfilewriter.h"
#include "imageencoder.h"
#include "preparedimagefile.h"

#include <KIO/StoredTransferJob>
#include <KJobWidgets>

#include <QBuffer>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QUrl>

// Takes the editor's picture through the finalPicture callback, has PreparedImageFile turn it into
// file bytes and puts those into a device. Local and remote files both go through write(), the
// first with an AtomicFileWriter's device, the second with a memory buffer that is then uploaded.
// Failures end up in the shared error text.
PictureWriter::PictureWriter(const PictureSource &finalPicture, PreparedImageFile *files, QObject *parent)
    : QObject(parent)
    , finalPicture(finalPicture)
    , files(files)
{
}

PictureWriter::~PictureWriter() = default;

PictureWriter::Picture PictureWriter::pictureToWrite()
{
    written = finalPicture();
    return written;
}

PictureWriter::Picture PictureWriter::lastWritten() const
{
    return written;
}

QString PictureWriter::errorString() const
{
    // Success does not clear the text, so it is meaningful only right after a call that returned
    // false.
    return error;
}

QByteArray PictureWriter::formatOfName(const QString &name)
{
    // Only the extension is matched, so the file need not exist. A name such as "shot" has none,
    // yields a type without image formats and falls back to PNG.
    const QMimeType mimeType = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QList<QByteArray> types = QImageWriter::imageFormatsForMimeType(mimeType.name().toLatin1());
    return types.isEmpty() ? QByteArrayLiteral("PNG") : types.first();
}

void PictureWriter::encodeLater(const QPixmap &picture, const QByteArray &format, QObject *context, const std::function<void(const EncodedImage &)> &receiver)
{
    files->encode(picture, format, context, receiver);
}

bool PictureWriter::write(QIODevice *device, const QByteArray &format)
{
    ImageEncoder encoder(device, format);
    // Tested before pictureToWrite(), so a format that cannot be written leaves lastWritten()
    // unchanged.
    if (!encoder.canWrite()) {
        error = encoder.errorString();
        return false;
    }
    // Blocks until the file is encoded. The picture counts as the last written one even when a
    // step from here on fails.
    const EncodedImage file = files->encodeNow(pictureToWrite().pixmap, format);
    if (!file.error.isEmpty()) {
        error = file.error;
        return false;
    }
    if (!encoder.writeEncoded(file.data)) {
        error = encoder.errorString();
        return false;
    }
    return true;
}

bool PictureWriter::writeFile(const QUrl &file, const QByteArray &format, QWidget *jobWindow)
{
    return file.isLocalFile() ? writeLocalFile(file.toLocalFile(), format) : writeRemoteFile(file, format, jobWindow);
}

bool PictureWriter::writeLocalFile(const QString &path, const QByteArray &format)
{
    AtomicFileWriter file(path);
    const bool done = file.write([this, &format](QIODevice *device) {
        return write(device, format);
    });
    // When write() failed inside the lambda it has already set the error, which an empty writer
    // message must not wipe out.
    if (!done && !file.errorString().isEmpty()) {
        error = file.errorString();
    }
    return done;
}

bool PictureWriter::writeRemoteFile(const QUrl &url, const QByteArray &format, QWidget *jobWindow)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!write(&buffer, format)) {
        return false;
    }
    // The user has already agreed to replace an existing file.
    KIO::StoredTransferJob *job = KIO::storedPut(buffer.data(), url, -1, KIO::Overwrite | KIO::HideProgressInfo);
    KJobWidgets::setWindow(job, jobWindow);
    if (!job->exec()) {
        error = job->errorString();
        return false;
    }
    return true;
}
