// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagesaver.h"

#include "atomicfilewriter.h"
#include "editor_debug.h"
#include "editornotification.h"
#include "imageencoder.h"
#include "preparedimagefile.h"
#include "saveimagedirselectdialog.h"
#include "savelocation.h"
#include "settings.h"

#include <KIO/StatJob>
#include <KIO/StoredTransferJob>
#include <KJobWidgets>
#include <KLocalizedString>
#include <KMessageBox>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QScopedValueRollback>
#include <QUrl>

using namespace SaveLocation;

namespace
{
/// An error text for the "Reason: <b>%1</b>." line of a message box.
QString reasonText(QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    return reason.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}
}

ImageSaver::ImageSaver(QWidget *window, const PictureSource &finalPicture, const NameSource &fileName, PreparedImageFile *files)
    : QObject(window)
    , window(window)
    , finalPicture(finalPicture)
    , fileName(fileName)
    , files(files)
{
}

ImageSaver::~ImageSaver() = default;

void ImageSaver::setOwnFolder(const QUrl &folder)
{
    ownFolder = folder;
}

QString ImageSaver::lastErrorString() const
{
    return lastError;
}

QPixmap ImageSaver::lastWrittenImage() const
{
    return lastWritten;
}

QPixmap ImageSaver::pictureToWrite()
{
    lastWritten = finalPicture();
    return lastWritten;
}

ImageSaver::Encoded ImageSaver::encode(const QImage &picture, const QByteArray &format)
{
    Encoded encoded;
    QBuffer buffer(&encoded.data);
    buffer.open(QIODevice::WriteOnly);
    ImageEncoder encoder(&buffer, format);
    if (!encoder.canWrite() || !encoder.write(picture)) {
        encoded.error = encoder.errorString();
        encoded.data.clear();
    }
    return encoded;
}

void ImageSaver::encodeLater(const QPixmap &picture, const QByteArray &format, QObject *context, const std::function<void(const Encoded &)> &receiver)
{
    files->encode(picture, format, context, receiver);
}

bool ImageSaver::saveImage(QIODevice *device, const QByteArray &format)
{
    ImageEncoder encoder(device, format);
    if (!encoder.canWrite()) {
        lastError = encoder.errorString();
        return false;
    }
    const Encoded file = files->encodeNow(pictureToWrite(), format);
    if (!file.error.isEmpty()) {
        lastError = file.error;
        return false;
    }
    if (!encoder.writeEncoded(file.data)) {
        lastError = encoder.errorString();
        return false;
    }
    return true;
}

bool ImageSaver::saveToChosenLocation()
{
    // The prompts and remote transfers below run nested event loops.
    if (saving) {
        return false;
    }
    const QScopedValueRollback<bool> savingGuard(saving, true);
    Settings *settings = Settings::self();

    QUrl directory;
    // An opened file is saved beside itself, under its own name, unless its folder takes no files.
    const bool ownFolderWritable = ownFolder.isLocalFile() && QFileInfo(ownFolder.toLocalFile()).isWritable();
    if (settings->dontAskSaveLocation() && ownFolderWritable) {
        directory = ownFolder;
    } else if (settings->dontAskSaveLocation()) {
        const QString location = settings->defaultSaveLocationUrl();
        directory = urlFromSetting(location);
        // A path that is not absolute (~/shots) names no folder: the file
        // would land relative to wherever the program was started, or fail in
        // the network layer with a malformed address.
        const bool relative = directory.isValid() && (directory.isRelative() || (directory.isLocalFile() && !QDir::isAbsolutePath(directory.toLocalFile())));
        if (!directory.isValid() || relative) {
            const QString reason =
                relative ? i18n("The default folder setting is not a valid folder: it must be an absolute path or a URL") : directory.errorString();
            const QString message = directory.isEmpty()
                ? i18n("No location has been choosen, check your settings.")
                : i18n("Choosen location is invalid: <br>%1<br><i>Reason: <b>%2</b>.</i>", location.toHtmlEscaped(), reasonText(reason));
            KMessageBox::error(window, message, i18n("Invalid location"), KMessageBox::Notify);
            return false;
        }
    } else {
        QString start = ownFolder.isEmpty() ? settings->lastSaveLocationUrl() : ownFolder.toString();
        if (start.isEmpty()) {
            start = QDir::homePath();
        }
        directory = SaveImageDirSelectDialog::selectDirectory(urlFromSetting(start), false, window, QString());
        if (directory.isEmpty()) {
            return false;
        }
    }

    const QString name = fileName();
    const QUrl fileUrl = fileInDirectory(directory, name);

    bool exists = false;
    if (fileUrl.isLocalFile()) {
        exists = QFileInfo::exists(fileUrl.toLocalFile());
    } else {
        KIO::StatJob *job = KIO::statDetails(fileUrl, KIO::StatJob::DestinationSide, KIO::StatBasic, KIO::HideProgressInfo);
        KJobWidgets::setWindow(job, window);
        exists = job->exec();
    }
    if (exists) {
        const auto answer = KMessageBox::warningContinueCancel(window,
                                                               i18n("<qt>Do you really want to overwrite <b>%1</b>?</qt>", displayText(fileUrl)),
                                                               i18n("File Exists"),
                                                               KGuiItem(i18n("Overwrite")),
                                                               KStandardGuiItem::cancel(),
                                                               QString(),
                                                               KMessageBox::Notify);
        if (answer != KMessageBox::Continue) {
            return false;
        }
    }

    QByteArray format("PNG");
    const QMimeType mimeType = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QList<QByteArray> types = QImageWriter::imageFormatsForMimeType(mimeType.name().toLatin1());
    if (!types.isEmpty()) {
        format = types.first();
    }

    const bool written = fileUrl.isLocalFile() ? writeLocalFile(fileUrl.toLocalFile(), format) : writeRemoteFile(fileUrl, format);
    if (!written) {
        qCDebug(VISTREL_EDITOR) << "Saving to" << fileUrl.toDisplayString() << "failed:" << lastError;
        KMessageBox::error(window,
                           i18n("Vistrel was unable to save the image to<br>%1<br><i>Reason: <b>%2</b>.</i>", displayText(fileUrl), reasonText(lastError)),
                           i18n("Unable to Save Image"),
                           KMessageBox::Notify);
        return false;
    }

    settings->setLastSaveLocationUrl(directory.toString(QUrl::RemovePassword));
    settings->save();
    notifySaved(directory);
    return true;
}

bool ImageSaver::writeLocalFile(const QString &path, const QByteArray &format)
{
    AtomicFileWriter file(path);
    const bool written = file.write([this, &format](QIODevice *device) {
        return saveImage(device, format);
    });
    if (!written && !file.errorString().isEmpty()) {
        lastError = file.errorString();
    }
    return written;
}

bool ImageSaver::writeRemoteFile(const QUrl &url, const QByteArray &format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!saveImage(&buffer, format)) {
        return false;
    }
    // The user has already agreed to replace an existing file.
    KIO::StoredTransferJob *job = KIO::storedPut(buffer.data(), url, -1, KIO::Overwrite | KIO::HideProgressInfo);
    KJobWidgets::setWindow(job, window);
    if (!job->exec()) {
        lastError = job->errorString();
        return false;
    }
    return true;
}

void ImageSaver::notifySaved(const QUrl &directory)
{
    EditorNotification::send(window, QStringLiteral("imagesaved"), savedNotificationText(directory), lastWritten);
}
