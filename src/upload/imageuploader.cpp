// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imageuploader.h"

#include "clipboard.h"
#include "editornotification.h"
#include "partialuploadcleaner.h"
#include "picturewriter.h"
#include "recentcaptures.h"
#include "remotefilesizewatcher.h"
#include "remotetransferquestions.h"
#include "settings.h"
#include "upload_debug.h"
#include "uploadpasswordprompt.h"
#include "uploadprogressdialog.h"
#include "uploadresulttext.h"
#include "writtenfilenotification.h"

#include <KIO/StatJob>
#include <KIO/TransferJob>
#include <KLocalizedString>
#include <KMessageBox>
#include <KProtocolManager>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace
{
// Uploads the current picture through a KIO put job while the file is still being encoded on
// another thread. upload() starts the encoding and the password lookup, and the lookup's answer
// starts the transfer. The job's data requests and encodingFinished() meet in the shared encoding
// record: whichever comes second sends the first piece. slotUploadResult() then finishes, reports
// a failure, or tries again with a prompted password or a new worker. The running flag stays set
// through all of this and is cleared before finished() is sent.
constexpr int uploadedFilePermissions = 0644;
/// What the worker gets at each request. The sftp worker writes at most
/// 60 KiB a request and waits for its answer: a piece of 64 KiB took it two
/// round trips, one of them for 4 KiB. Each answer moves the progress bar: a
/// little less than the most keeps it moving every 250 ms down to 250 kB/s.
constexpr int pieceSize = 56 * 1024;
constexpr int errorPictureSize = 64;

// Where the data lies until the transfer is complete, if partial files are marked: shot.png is
// written as shot.png.part.
QUrl partialFile(const QUrl &destination)
{
    QUrl partial = destination;
    partial.setPath(destination.path() + QStringLiteral(".part"));
    return partial;
}
}

// The window is the parent and destroys the uploader with itself. The writer is not owned and must
// still exist when an upload starts or succeeds.
ImageUploader::ImageUploader(QWidget *window, PictureWriter *writer, const NameSource &fileName)
    : QObject(window)
    , window(window)
    , writer(writer)
    , fileName(fileName)
    , cleaner(new PartialUploadCleaner(window, this))
{
}

ImageUploader::~ImageUploader()
{
    // Killed quietly, the job sends no result, so slotUploadResult() is not called on an object
    // being destroyed.
    if (uploadJob) {
        uploadJob->kill(KJob::Quietly);
    }
}

UploadProgressDialog *ImageUploader::progressDialog() const
{
    return dialog;
}

// Also true while no job exists, such as during the password lookup or while the prompt is open.
bool ImageUploader::isRunning() const
{
    return running;
}

void ImageUploader::upload()
{
    if (isRunning()) {
        return;
    }
    connection = UploadDestination::fromSettings();
    if (!UploadDestination::isConfigured(connection)) {
        const auto answer = KMessageBox::warningTwoActions(window,
                                                           i18n("To upload the screenshot you must configure a connection.\nDo it now?"),
                                                           i18n("Missing connection configuration"),
                                                           KGuiItem(i18nc("@action:button", "&Yes"), QStringLiteral("dialog-ok")),
                                                           KGuiItem(i18nc("@action:button", "&No"), QStringLiteral("dialog-cancel")),
                                                           QString(),
                                                           KMessageBox::Notify | KMessageBox::Dangerous);
        if (answer == KMessageBox::PrimaryAction) {
            Q_EMIT settingsRequested(QStringLiteral("FtpUploadSettingsPage"));
        }
        return;
    }

    running = true;
    cancelled = false;
    // Allows one restart of a dead worker for each upload, not for each try.
    workerRestarted = false;
    keepInKeyring = false;
    entryKey = UploadDestination::entryKey(connection);
    // Encoding may end before the lookup does. A failure is then only recorded, as there is no job
    // yet, and the callback below reports it instead of starting a transfer.
    startEncoding();
    UploadPasswordStore::self()->read(entryKey, this, [this](const UploadPasswordStore::Lookup &lookup) {
        usePassword(lookup);
        if (encoding.failed) {
            reportEncodingFailure();
            return;
        }
        startTransfer();
    });
}

// Chooses the password for the first try: the keyring's, else the one remembered for this run,
// else none. passwordSource records the choice, which later decides what a refused login means and
// whether a password is to be stored.
void ImageUploader::usePassword(const UploadPasswordStore::Lookup &lookup)
{
    keyringStatus = lookup.status;
    connection.password = QString();
    passwordSource = PasswordSource::None;
    if (connection.username.isEmpty()) {
        // An anonymous login.
        return;
    }
    if (lookup.status == UploadPasswordStore::Status::Found) {
        connection.password = lookup.password;
        passwordSource = PasswordSource::Keyring;
        return;
    }
    const QString thisRun = UploadPasswordStore::self()->sessionPassword(entryKey);
    // Null means that nothing is remembered; an empty but non-null password would still be used.
    if (!thisRun.isNull()) {
        connection.password = thisRun;
        passwordSource = PasswordSource::ThisRun;
    }
    // Otherwise the server is asked without one: an SFTP server may take a key.
}

// Called after a refused login. A new answer starts the whole transfer again, and a further
// refusal leads back here.
void ImageUploader::askForPassword(UploadFailure::Kind failure, const QString &errorString)
{
    const bool sent = passwordSource != PasswordSource::None;
    // The refused password is forgotten for this run, so that the next upload does not send it
    // again. One from the keyring stays there.
    if (passwordSource == PasswordSource::ThisRun || passwordSource == PasswordSource::Prompt) {
        UploadPasswordStore::self()->setSessionPassword(entryKey, QString());
    }
    // Found and NotFound both mean that the keyring answered, so the prompt can offer to keep the
    // password in it.
    const bool keyringUsable = keyringStatus == UploadPasswordStore::Status::Found || keyringStatus == UploadPasswordStore::Status::NotFound;
    prompt = new UploadPasswordPrompt(dialog ? static_cast<QWidget *>(dialog.data()) : window,
                                      connection.username,
                                      connection.server,
                                      sent ? UploadPasswordPrompt::Reason::Refused : UploadPasswordPrompt::Reason::NoPassword,
                                      keyringUsable);
    connect(prompt, &UploadPasswordPrompt::answered, this, [this](const QString &password, bool keep) {
        prompt->deleteLater();
        connection.password = password;
        passwordSource = PasswordSource::Prompt;
        keepInKeyring = keep;
        startTransfer();
    });
    // If a password had been sent, declining reports the server's refusal. If none had been sent,
    // nothing was really refused yet and it counts as canceling.
    connect(prompt, &UploadPasswordPrompt::declined, this, [this, sent, failure, errorString] {
        prompt->deleteLater();
        if (sent) {
            reportFailure(failure, errorString, QString());
        } else {
            cancelled = true;
            reportFailure(i18n("Upload canceled"), QString());
        }
    });
    prompt->open();
}

void ImageUploader::startEncoding()
{
    // The picture as it is at the click; the file is made on another thread
    // while the password is looked up and the transfer connects.
    const PictureWriter::Picture picture = writer->pictureToWrite();
    revision = picture.revision;
    // The suffix of the file name chooses the format: shot.png gives png.
    const QByteArray format = QFileInfo(fileName()).suffix().toLocal8Bit();
    encoding = Encoding();
    // Each encoding gets its own number. If this one is 4 and dropEncoding() raises the counter to
    // 5, the late result of 4 no longer matches and is ignored.
    const int generation = ++encodingGeneration;
    writer->encodeLater(picture.pixmap, format, this, [this, generation](const EncodedImage &encoded) {
        if (generation == encodingGeneration) {
            encodingFinished(encoded);
        }
    });
}

// Does not stop a running encoding, but makes its result be ignored and releases the encoded data.
void ImageUploader::dropEncoding()
{
    ++encodingGeneration;
    encoding = Encoding();
}

void ImageUploader::encodingFinished(const EncodedImage &encoded)
{
    encoding.done = true;
    encoding.failed = !encoded.error.isEmpty();
    encoding.error = encoded.error;
    encoding.data = encoded.data;
    if (encoding.failed) {
        if (uploadJob) {
            // Nothing was sent: the transfer goes without a trace.
            uploadJob->kill(KJob::Quietly);
            // The quiet kill sends no result, so what slotUploadResult() would clear has to be
            // cleared here.
            uploadJob.clear();
            questions.clear();
            stopWatchingArrivals();
            dialog->hide();
            reportEncodingFailure();
        }
        return;
    }
    if (uploadJob) {
        uploadJob->setTotalSize(KIO::filesize_t(encoding.data.size()));
        // The worker asked before there was data; its request is answered now.
        if (encoding.dataRequested) {
            sendNextPiece();
        }
    }
}

void ImageUploader::reportEncodingFailure()
{
    // Copied first, because dropEncoding() empties the record that holds it.
    const QString reason = encoding.error;
    dropEncoding();
    running = false;
    KMessageBox::error(window,
                       i18n("Vistrel was unable to upload the image, reason: <b>%1</b>", reason.toHtmlEscaped()),
                       i18n("Unable to Save Image"),
                       KMessageBox::Notify);
    Q_EMIT finished(false, revision);
}

// Needs a job, finished data and an open request. A file of 130000 bytes goes out as 57344, 57344
// and 15312 bytes, and the next request gets the empty piece.
void ImageUploader::sendNextPiece()
{
    const QByteArray piece = encoding.data.mid(int(encoding.sent), pieceSize);
    encoding.sent += piece.size();
    // One request allows one piece; the next has to wait for another dataReq.
    encoding.dataRequested = false;
    // An empty piece ends the file.
    uploadJob->sendAsyncData(piece);
}

// Used for the first try and for each repeated one. It makes a new job but keeps the encoded data,
// so a repeat does not encode again.
void ImageUploader::startTransfer()
{
    destination = UploadDestination::fileUrl(connection, fileName());
    // A try after a refused login starts the file again.
    encoding.sent = 0;
    encoding.dataRequested = false;
    // Tells UploadFailure::classify() whether this try got as far as asking for data.
    dataAsked = false;
    // Readable by all, writable by the owner only.
    KIO::TransferJob *job = KIO::put(destination, uploadedFilePermissions, KIO::HideProgressInfo);
    // Lets the data request go unanswered until the encoding is done, instead of requiring data
    // inside the signal handler.
    job->setAsyncDataEnabled(true);
    questions = RemoteTransferQuestions::attachTo(job, window);
    uploadJob = job;
    connect(job, &KIO::TransferJob::dataReq, this, [this, job] {
        // A signal of an earlier job must not move the position in the data of the present one.
        if (job != uploadJob) {
            return;
        }
        dataAsked = true;
        encoding.dataRequested = true;
        if (encoding.done) {
            sendNextPiece();
        }
    });
    // Otherwise encodingFinished() sets the size once it is known.
    if (encoding.done) {
        job->setTotalSize(KIO::filesize_t(encoding.data.size()));
    }

    // The dialog is kept between tries and uploads, so its cancel signal is connected only when it
    // is made.
    if (!dialog) {
        dialog = new UploadProgressDialog(window, i18n("Upload progress"), QString());
        connect(dialog, &UploadProgressDialog::cancelClicked, this, &ImageUploader::slotCancelUpload);
    }
    dialog->setLabelText(i18n("Uploading to %1", destination.toDisplayString()));
    dialog->clearLogInfo();
    dialog->setButton(UploadProgressDialog::Button::Cancel);
    showPercent(0);

    // The ftp worker's count runs ahead of the server by what the sockets buffer.
    showsBytesSent = destination.scheme() != QLatin1String("ftp");
    if (!showsBytesSent) {
        QUrl stored = destination;
        // With partial files marked, the data grows under the .part name, so that is the file to
        // measure.
        if (KProtocolManager::markPartial()) {
            stored = partialFile(destination);
        }
        arrivals = new RemoteFileSizeWatcher(stored, window, this);
        connect(arrivals, &RemoteFileSizeWatcher::sizeKnown, this, &ImageUploader::showArrived);
        // If the size on the server cannot be had, the bar falls back to the bytes sent. The
        // larger of the two values keeps it from jumping back.
        connect(arrivals, &RemoteFileSizeWatcher::unavailable, this, [this] {
            showsBytesSent = true;
            if (uploadJob) {
                showPercent(std::max(shownPercent, int(uploadJob->percent())));
            }
        });
        arrivals->start();
    }
    connect(job, &KJob::infoMessage, this, &ImageUploader::slotPrintUploadInfo);
    connect(job, &KJob::description, this, [this](KJob *job, const QString &title) {
        slotPrintUploadInfo(job, title);
    });
    connect(job, &KJob::warning, this, &ImageUploader::slotPrintUploadInfo);
    connect(job, &KJob::percentChanged, this, &ImageUploader::slotUploading);
    connect(job, &KJob::result, this, &ImageUploader::slotUploadResult);
    Q_EMIT started(job);
    dialog->show();
}

void ImageUploader::slotUploading(KJob *job, unsigned long percent)
{
    if (job == uploadJob && showsBytesSent) {
        showPercent(int(percent));
    }
}

void ImageUploader::showArrived(qint64 size)
{
    // Without the finished data there is no total to compare with, and an empty file would mean
    // dividing by zero.
    if (!uploadJob || !encoding.done || encoding.data.isEmpty()) {
        return;
    }
    // 300000 of 400000 bytes gives 75. The value is capped at 100 and never falls below what is
    // already shown.
    showPercent(std::max(shownPercent, int(std::min<qint64>(100, size * 100 / encoding.data.size()))));
}

void ImageUploader::showPercent(int percent)
{
    shownPercent = percent;
    if (dialog) {
        dialog->progressBar()->setValue(percent);
    }
}

void ImageUploader::stopWatchingArrivals()
{
    if (arrivals) {
        arrivals->stop();
        arrivals->deleteLater();
    }
}

// Server messages may contain the address with its password, which is taken out before they are
// shown.
void ImageUploader::slotPrintUploadInfo(KJob *job, const QString &plain)
{
    if (job == uploadJob && dialog && !plain.isEmpty()) {
        dialog->setLogInfo(QIcon::fromTheme(QStringLiteral("documentinfo")), UploadDestination::withoutPassword(plain, destination));
    }
}

void ImageUploader::slotCancelUpload()
{
    // At 100 percent there is nothing left to cancel and the result is awaited instead.
    if (uploadJob && shownPercent <= 99) {
        // Set before the kill, which sends the result at once: slotUploadResult() must already see
        // it to tell canceling from a failure.
        cancelled = true;
        uploadJob->kill(KJob::EmitResult);
    }
}

void ImageUploader::slotUploadResult(KJob *job)
{
    if (job != uploadJob) {
        return;
    }
    stopWatchingArrivals();
    // Everything needed from the questions and the job is read before both are let go below, since
    // a new try may replace them.
    const RemoteTransferQuestions::HostKey hostKey = questions ? questions->hostKey() : RemoteTransferQuestions::HostKey::NotAsked;
    const int error = job->error();
    const QString errorString = UploadDestination::withoutPassword(job->errorString(), destination);
    const QString words = UploadFailure::serverWords(UploadDestination::withoutPassword(job->errorText(), destination), destination);
    uploadJob.clear();
    questions.clear();
    job->deleteLater();

    if (error == 0) {
        if (dialog && dialog->isVisible()) {
            showPercent(100);
            dialog->hide();
        }
        QString clipboardContent;
        if (Settings::useClipboard() && !Settings::clipboardContents().isEmpty()) {
            clipboardContent = UploadResultText::clipboardText(Settings::clipboardContents(), destination.fileName());
            Clipboard::setText(clipboardContent);
        }
        // The address is recorded and announced from here on, so it loses its password first.
        const QUrl uploadedFile = destination.adjusted(QUrl::RemovePassword);
        const QString link = UploadResultText::link(clipboardContent, uploadedFile);
        const QPixmap picture = writer->lastWritten().pixmap;
        RecentCaptures::self()->addUploaded(uploadedFile, link, picture.toImage());
        WrittenFileNotification::uploaded(UploadResultText::notificationText(destination.fileName(), clipboardContent), link, picture);
        Q_EMIT uploaded(uploadedFile);
        // Only now has the server accepted the password, so only now is it worth keeping.
        keepPromptedPassword();
        // The server can be reached: what earlier uploads left there goes now.
        cleaner->removeLeftOn(destination);
        end(true);
        return;
    }

    // Checked before the error is classified, because a killed job also reports an error.
    if (cancelled) {
        reportFailure(i18n("Upload canceled"), QString());
        cleaner->remove(partialFile(destination));
        return;
    }
    // A server that was not verified gets no second connection.
    if (hostKey == RemoteTransferQuestions::HostKey::Declined) {
        reportFailure(i18n("The key of the server %1 could not be verified, so nothing was uploaded.", destination.host()), QString());
        return;
    }
    if (hostKey == RemoteTransferQuestions::HostKey::Changed) {
        reportFailure(
            i18n("The key of the server %1 has changed since the last connection and could not be verified, so nothing was uploaded.", destination.host()),
            QString());
        return;
    }

    const UploadFailure::Kind kind = UploadFailure::classify(error, words, dataAsked);
    qCInfo(VISTREL_UPLOAD) << "Upload to" << destination.toDisplayString() << "failed:" << error << errorString;
    switch (kind) {
    case UploadFailure::Kind::Login:
        // Another password can help only when there is a user name; a refused anonymous login is
        // reported at once.
        if (!connection.username.isEmpty()) {
            askForPassword(kind, errorString);
            return;
        }
        break;
    case UploadFailure::Kind::WorkerDied:
        // A worker kept from an earlier upload dies on the connection of a
        // server that went away meanwhile: a new one tells what the server does now.
        if (!workerRestarted) {
            workerRestarted = true;
            startTransfer();
            return;
        }
        break;
    case UploadFailure::Kind::WriteRefused:
        checkFolder(errorString, words);
        return;
    default:
        break;
    }
    reportFailure(kind, errorString, words);
    return;
}

// Looks at the folder to tell a missing one from one that may not be written to. The upload still
// counts as running until the answer arrives.
void ImageUploader::checkFolder(const QString &errorString, const QString &words)
{
    const QUrl folder = destination.adjusted(QUrl::RemoveFilename);
    KIO::StatJob *job = KIO::statDetails(folder, KIO::StatJob::SourceSide, KIO::StatNoDetails, KIO::HideProgressInfo);
    RemoteTransferQuestions::attachTo(job, window);
    connect(job, &KJob::result, this, [this, errorString, words](KJob *job) {
        // Any other outcome, even a failed look at the folder, keeps the original reading of a
        // refused write.
        const auto kind = job->error() == KIO::ERR_DOES_NOT_EXIST ? UploadFailure::Kind::MissingFolder : UploadFailure::Kind::WriteRefused;
        reportFailure(kind, errorString, words);
    });
}

void ImageUploader::reportFailure(UploadFailure::Kind kind, const QString &errorString, const QString &words)
{
    reportFailure(UploadFailure::message(kind, destination, errorString), UploadFailure::details(kind, words));
    // Some kinds of failure cannot have left a partial file, and then the server is not contacted
    // for cleaning.
    if (!UploadFailure::leftNothing(kind)) {
        cleaner->remove(partialFile(destination));
    }
}

// Shows the failure in the dialog and as a notification, then ends the upload, so callers must not
// go on with the transfer afterwards.
void ImageUploader::reportFailure(const QString &message, const QString &details)
{
    qCInfo(VISTREL_UPLOAD) << "Upload to" << destination.toDisplayString() << "failed:" << message << details;
    const QIcon icon = QIcon::fromTheme(QStringLiteral("dialog-close"));
    if (dialog) {
        dialog->setLogInfo(icon, message, details);
        dialog->setButton(UploadProgressDialog::Button::Close);
    }
    EditorNotification::send(window,
                             QStringLiteral("uploaderror"),
                             UploadResultText::errorNotificationText(details.isEmpty() ? message : message + QLatin1Char('\n') + details),
                             icon.pixmap(errorPictureSize, errorPictureSize));
    end(false);
}

// Keeps only a password typed at the prompt; the other sources already have theirs. It is
// remembered for this run first, so it remains available if the keyring refuses it.
void ImageUploader::keepPromptedPassword()
{
    if (passwordSource != PasswordSource::Prompt) {
        return;
    }
    // Copied because the keyring may answer after another upload has changed the members or the
    // uploader is gone; the callback uses nothing of this object.
    const QString key = entryKey;
    const QString password = connection.password;
    UploadPasswordStore::self()->setSessionPassword(key, password);
    if (keepInKeyring) {
        UploadPasswordStore::self()->write(key, password, nullptr, [key](UploadPasswordStore::Status status) {
            if (status == UploadPasswordStore::Status::Found) {
                // The keyring has it from now on.
                UploadPasswordStore::self()->setSessionPassword(key, QString());
            }
        });
    }
}

void ImageUploader::end(bool uploaded)
{
    // Cleared before the signal, so that a receiver of finished() can start the next upload
    // directly.
    running = false;
    dropEncoding();
    Q_EMIT finished(uploaded, revision);
}
