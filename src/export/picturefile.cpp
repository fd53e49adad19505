// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturefile.h"

#include "atomicfilewriter.h"
#include "imageencoder.h"

#include <KIO/StatJob>
#include <KIO/StoredTransferJob>
#include <KJobWidgets>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace PictureFile
{
// Writes a picture to a URL by one of two routes: a local file is encoded straight into the device
// that AtomicFileWriter hands out, while for any other URL the picture is encoded in memory and
// then sent as a single KIO upload. The upload and the remote existence check run their jobs with
// exec(), so the caller waits in a nested event loop. The upload passes no Overwrite flag, so a
// remote file that already exists makes it fail.
bool write(const QImage &picture, const QUrl &file, const QByteArray &format, QWidget *jobWindow, QString *error)
{
    if (file.isLocalFile()) {
        AtomicFileWriter writer(file.toLocalFile());
        const bool written = writer.write([&](QIODevice *device) {
            ImageEncoder encoder(device, format);
            if (!encoder.write(picture)) {
                *error = encoder.errorString();
                return false;
            }
            return true;
        });
        // The encoder's message from the lambda stays unless the writer has one of its own.
        if (!written && !writer.errorString().isEmpty()) {
            *error = writer.errorString();
        }
        return written;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ImageEncoder encoder(&buffer, format);
    if (!encoder.write(picture)) {
        *error = encoder.errorString();
        return false;
    }
    KIO::StoredTransferJob *job = KIO::storedPut(buffer.data(), file, -1, KIO::HideProgressInfo);
    KJobWidgets::setWindow(job, jobWindow);
    if (!job->exec()) {
        *error = job->errorString();
        return false;
    }
    return true;
}

bool exists(const QUrl &file, QWidget *jobWindow)
{
    if (file.isLocalFile()) {
        return QFileInfo::exists(file.toLocalFile());
    }
    KIO::StatJob *job = KIO::statDetails(file, KIO::StatJob::DestinationSide, KIO::StatBasic, KIO::HideProgressInfo);
    KJobWidgets::setWindow(job, jobWindow);
    return job->exec();
}
}
