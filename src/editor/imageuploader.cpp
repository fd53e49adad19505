// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imageuploader.h"

#include "editor_debug.h"
#include "editornotification.h"
#include "imagesaver.h"
#include "remotefilesizewatcher.h"
#include "remotetransferquestions.h"
#include "settings.h"
#include "uploadpasswordstore.h"
#include "uploadprogressdialog.h"
#include "uploadresulttext.h"

#include <KIO/DeleteJob>
#include <KIO/TransferJob>
#include <KJobUiDelegate>
#include <KLocalizedString>
#include <KMessageBox>
#include <KPasswordDialog>
#include <KProtocolManager>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace
{
constexpr int uploadedFilePermissions = 0644;
/// What the worker gets at each request. The sftp worker writes at most
/// 60 KiB a request and waits for its answer: a piece of 64 KiB took it two
/// round trips, one of them for 4 KiB. Each answer moves the progress bar: a
/// little less than the most keeps it moving every 250 ms down to 250 kB/s.
constexpr int pieceSize = 56 * 1024;
constexpr int errorPictureSize = 64;

/// A delegate without dialogs of its own, whose questions the given answerer takes.
KJobUiDelegate *questionsDelegate(QWidget *window, RemoteTransferQuestions **questions)
{
    // Empty flags keep the delegate from showing errors or warnings by itself; failures are
    // reported through finish() instead. The answerer is handed out only to callers that later
    // need to know what became of the host key question.
    auto delegate = new KJobUiDelegate(KJobUiDelegate::Flags{});
    auto answerer = new RemoteTransferQuestions(window, delegate);
    if (questions) {
        *questions = answerer;
    }
    return delegate;
}
}

ImageUploader::ImageUploader(QWidget *window, ImageSaver *saver, const NameSource &fileName)
    : QObject(window)
    , window(window)
    , saver(saver)
    , fileName(fileName)
{
}

ImageUploader::~ImageUploader()
{
    // A quiet kill emits no result, so nothing is told about an upload whose owner is going away.
    if (uploadJob) {
        uploadJob->kill(KJob::Quietly);
    }
}

UploadProgressDialog *ImageUploader::progressDialog() const
{
    return dialog;
}

bool ImageUploader::isRunning() const
{
    // Between the click and the start of the transfer there is no job yet, only the password
    // lookup or prompt. The preparing flag covers that time, so a second upload() cannot begin
    // then.
    return preparing || uploadJob;
}

void ImageUploader::upload()
{
    if (isRunning()) {
        return;
    }
    // The settings are read once here, and this copy travels through the lookup and the prompt.
    // Changes made to them meanwhile do not affect this upload.
    const UploadDestination::Connection connection = UploadDestination::fromSettings();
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

    // Encoding and the password lookup run side by side and may end in either order.
    // continueWithPassword() deals with an encoding that ended first, encodingFinished() with a
    // transfer that started first.
    preparing = true;
    startEncoding();
    UploadPasswordStore::self()->read(this, [this, connection](const UploadPasswordStore::Lookup &lookup) {
        UploadDestination::Connection withPassword = connection;
        // Reset for each upload, so finish() forgets a session password only if this very upload
        // used it.
        passwordFromPrompt = false;
        switch (lookup.status) {
        case UploadPasswordStore::Status::Found:
            withPassword.password = lookup.password;
            break;
        // Without a stored password the transfer starts anyway, with whatever the connection
        // already holds.
        case UploadPasswordStore::Status::NotFound:
            break;
        case UploadPasswordStore::Status::Unavailable:
            // Null means that no password was given in this session. An empty but non-null one
            // counts as given and is used without asking again. While the prompt is open,
            // preparing stays true.
            if (UploadPasswordStore::self()->sessionPassword().isNull()) {
                askForPassword(connection);
                return;
            }
            withPassword.password = UploadPasswordStore::self()->sessionPassword();
            passwordFromPrompt = true;
            break;
        }
        continueWithPassword(withPassword);
    });
}

void ImageUploader::askForPassword(const UploadDestination::Connection &connection)
{
    auto prompt = new KPasswordDialog(window);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setObjectName(QStringLiteral("uploadPasswordDialog"));
    prompt->setWindowTitle(i18n("Upload password"));
    prompt->setPrompt(i18n("No keyring is available to keep the password. Password of %1 on %2, kept until Vistrel quits:",
                           connection.username.toHtmlEscaped(),
                           connection.server.toHtmlEscaped()));
    connect(prompt, &KPasswordDialog::gotPassword, this, [this, connection](const QString &password) {
        // The password is kept before the server has seen it, so later uploads need no prompt.
        // finish() takes it back if the login fails.
        UploadPasswordStore::self()->setSessionPassword(password);
        UploadDestination::Connection withPassword = connection;
        withPassword.password = password;
        passwordFromPrompt = true;
        continueWithPassword(withPassword);
    });
    // Giving up at the prompt has to undo what upload() began: otherwise isRunning() would stay
    // true and block every later upload, and the finished encoding would be held for nothing.
    connect(prompt, &QDialog::rejected, this, [this] {
        preparing = false;
        dropEncoding();
    });
    prompt->open();
}

void ImageUploader::continueWithPassword(const UploadDestination::Connection &connection)
{
    preparing = false;
    // An encoding that failed while there was no job could only leave its error behind; this is
    // where it is reported. One that is still running does not delay the transfer.
    if (encoding.failed) {
        reportEncodingFailure();
        return;
    }
    startTransfer(connection);
}

void ImageUploader::startEncoding()
{
    // The picture as it is at the click; the file is made on another thread
    // while the password is looked up and the transfer connects.
    const QPixmap picture = saver->pictureToWrite();
    const QByteArray format = QFileInfo(fileName()).suffix().toLocal8Bit();
    encoding = Encoding();
    // The number ties the result to this request. If the upload gets 1 and is then dropped, the
    // counter moves to 2, and the late result carrying 1 is ignored instead of filling the next
    // upload's state.
    const int generation = ++encodingGeneration;
    saver->encodeLater(picture, format, this, [this, generation](const ImageSaver::Encoded &encoded) {
        if (generation == encodingGeneration) {
            encodingFinished(encoded);
        }
    });
}

void ImageUploader::dropEncoding()
{
    // Raising the number disowns an encoding still on its way, and the new state releases the
    // encoded bytes.
    ++encodingGeneration;
    encoding = Encoding();
}

void ImageUploader::encodingFinished(const ImageSaver::Encoded &encoded)
{
    encoding.done = true;
    encoding.failed = !encoded.error.isEmpty();
    encoding.error = encoded.error;
    encoding.data = encoded.data;
    if (encoding.failed) {
        if (uploadJob) {
            // Nothing was sent: the transfer goes without a trace.
            uploadJob->kill(KJob::Quietly);
            uploadJob.clear();
            questions.clear();
            if (arrivals) {
                arrivals->stop();
                arrivals->deleteLater();
            }
            dialog->hide();
            reportEncodingFailure();
        }
        // With no job yet, the failure stays stored until continueWithPassword() finds it.
        return;
    }
    if (uploadJob) {
        // A transfer started before the file was ready had no total to count its percentage
        // against. It may also have asked for data already, and that request gets its answer now.
        uploadJob->setTotalSize(KIO::filesize_t(encoding.data.size()));
        if (encoding.dataRequested) {
            sendNextPiece();
        }
    }
}

void ImageUploader::reportEncodingFailure()
{
    // The reason is copied and the state dropped before the box opens, because the box runs its
    // own event loop. An upload started from there would otherwise lose its encoding to a later
    // drop.
    const QString reason = encoding.error;
    dropEncoding();
    KMessageBox::error(window,
                       i18n("Vistrel was unable to upload the image, reason: <b>%1</b>", reason.toHtmlEscaped()),
                       i18n("Unable to Save Image"),
                       KMessageBox::Notify);
}

void ImageUploader::sendNextPiece()
{
    // Past the end mid() returns nothing, so the last piece needs no special case. A file of
    // 120,000 bytes goes out as 57,344, 57,344 and 5,312 bytes, and the fourth request gets the
    // empty piece. Call this only while a request is open and the encoding is done.
    const QByteArray piece = encoding.data.mid(int(encoding.sent), pieceSize);
    encoding.sent += piece.size();
    encoding.dataRequested = false;
    // An empty piece ends the file.
    uploadJob->sendAsyncData(piece);
}

void ImageUploader::startTransfer(const UploadDestination::Connection &connection)
{
    destination = UploadDestination::fileUrl(connection, fileName());
    cancelled = false;
    // Readable by all, writable by the owner only.
    KIO::TransferJob *job = KIO::put(destination, uploadedFilePermissions, KIO::HideProgressInfo);
    // Asynchronous data lets a request stay unanswered until the encoded file exists; the worker
    // waits meanwhile.
    job->setAsyncDataEnabled(true);
    RemoteTransferQuestions *answerer = nullptr;
    job->setUiDelegate(questionsDelegate(window, &answerer));
    questions = answerer;
    uploadJob = job;
    connect(job, &KIO::TransferJob::dataReq, this, [this, job] {
        // A request from a job that has been replaced or cleared must not use up pieces of the
        // current file.
        if (job != uploadJob) {
            return;
        }
        // Noted even when the file is not ready, so that encodingFinished() knows an answer is
        // owed.
        encoding.dataRequested = true;
        if (encoding.done) {
            sendNextPiece();
        }
    });
    if (encoding.done) {
        job->setTotalSize(KIO::filesize_t(encoding.data.size()));
    }

    // The dialog is created once and reused, so its text, log and button are reset for each
    // transfer below.
    if (!dialog) {
        dialog = new UploadProgressDialog(window, i18n("Upload progress"), QString());
        Q_EMIT progressDialogCreated(dialog);
    }
    dialog->setLabelText(i18n("Uploading to %1", destination.toDisplayString()));
    dialog->clearLogInfo();
    dialog->setButton(UploadProgressDialog::Button::Cancel);
    // This also resets shownPercent. The progress functions take the larger of the old and new
    // values, so a 100 left from the last upload would pin the bar and make cancel() do nothing.
    showPercent(0);

    // The ftp worker's count runs ahead of the server by what the sockets buffer.
    showsBytesSent = destination.scheme() != QLatin1String("ftp");
    if (!showsBytesSent) {
        QUrl stored = destination;
        // With partial files switched on, the data arrives under the name ending in ".part", so
        // that is the file whose size has to be watched.
        if (KProtocolManager::markPartial()) {
            stored.setPath(destination.path() + QStringLiteral(".part"));
        }
        arrivals = new RemoteFileSizeWatcher(stored, window, this);
        connect(arrivals, &RemoteFileSizeWatcher::sizeKnown, this, &ImageUploader::showArrived);
        connect(arrivals, &RemoteFileSizeWatcher::unavailable, this, [this] {
            // If the size cannot be read, the bar falls back to the job's own count from here on.
            // Taking the larger value keeps it from jumping back.
            showsBytesSent = true;
            if (uploadJob) {
                showPercent(std::max(shownPercent, int(uploadJob->percent())));
            }
        });
        arrivals->start();
    }
    // Only the data requests are connected here. showProgress(), showInfo() and finish() have to
    // be called with this job, and they ignore any other.
    Q_EMIT started(job);
    dialog->show();
}

void ImageUploader::showProgress(KJob *job, unsigned long percent)
{
    // For ftp the job's percentage is left out while the size watcher works, so the two counts do
    // not fight over the bar.
    if (job == uploadJob && showsBytesSent) {
        showPercent(int(percent));
    }
}

void ImageUploader::showArrived(qint64 size)
{
    // Before the encoding is done there is no total, and an empty one would divide by zero.
    if (!uploadJob || !encoding.done || encoding.data.isEmpty()) {
        return;
    }
    // With 150,000 of 200,000 bytes arrived this gives 75. The value is capped at 100 and never
    // falls below what is already shown, so a late or smaller reading does not move the bar back.
    showPercent(std::max(shownPercent, int(std::min<qint64>(100, size * 100 / encoding.data.size()))));
}

void ImageUploader::showPercent(int percent)
{
    // Recorded even without a dialog, since cancel() and the progress functions decide by this
    // number.
    shownPercent = percent;
    if (dialog) {
        dialog->progressBar()->setValue(percent);
    }
}

void ImageUploader::showInfo(KJob *job, const QString &plain)
{
    if (job == uploadJob && dialog && !plain.isEmpty()) {
        // Worker messages may quote the address, so the password is taken out before they are
        // shown.
        dialog->setLogInfo(QIcon::fromTheme(QStringLiteral("documentinfo")), UploadDestination::withoutPassword(plain, destination));
    }
}

void ImageUploader::cancel()
{
    // At 100 percent the request is ignored. The flag has to be set before the kill, which emits
    // the result at once, so that failureMessage() can already tell a cancellation from an error.
    if (uploadJob && shownPercent <= 99) {
        cancelled = true;
        uploadJob->kill(KJob::EmitResult);
    }
}

// The most specific cause wins: a cancellation by the user, then an unverified host key, then a
// refused login, and only then the job's own text. It reads the questions object, so finish() must
// call it before clearing that.
QString ImageUploader::failureMessage(KJob *job) const
{
    if (cancelled) {
        return i18n("Upload canceled");
    }
    switch (questions ? questions->hostKey() : RemoteTransferQuestions::HostKey::NotAsked) {
    case RemoteTransferQuestions::HostKey::Declined:
        return i18n("The key of the server %1 could not be verified, so nothing was uploaded.", destination.host());
    case RemoteTransferQuestions::HostKey::Changed:
        return i18n("The key of the server %1 has changed since the last connection and could not be verified, so nothing was uploaded.", destination.host());
    default:
        break;
    }
    if (job->error() == KIO::ERR_PASSWD_SERVER) {
        // The login failed and the transfer layer could not ask for another password.
        return i18n("Could not log in to %1: the server refused the user name or the password.", destination.host());
    }
    const QString message = UploadDestination::withoutPassword(job->errorString(), destination);
    return message.isEmpty() ? i18n("Upload canceled") : message;
}

bool ImageUploader::finish(KJob *job)
{
    // A result from an earlier job changes nothing. Callers get false both for that and for a
    // failed upload.
    if (job != uploadJob) {
        return false;
    }
    if (arrivals) {
        arrivals->stop();
        arrivals->deleteLater();
    }
    const bool uploaded = job->error() == 0;
    QString text;
    QString event;
    QPixmap picture;
    if (!uploaded) {
        const QString message = failureMessage(job);
        qCInfo(VISTREL_EDITOR) << "Upload to" << destination.toDisplayString() << "failed:" << message;
        const QIcon icon = QIcon::fromTheme(QStringLiteral("dialog-close"));
        event = QStringLiteral("uploaderror");
        text = UploadResultText::errorNotificationText(message);
        picture = icon.pixmap(errorPictureSize, errorPictureSize);
        if (dialog) {
            dialog->setLogInfo(icon, message);
            // After a failure the dialog stays open with the reason in its log, and its button
            // changes from cancelling to closing.
            dialog->setButton(UploadProgressDialog::Button::Close);
        }
        const auto hostKey = questions ? questions->hostKey() : RemoteTransferQuestions::HostKey::NotAsked;
        // A server that was not verified gets no second connection.
        if (hostKey != RemoteTransferQuestions::HostKey::Declined && hostKey != RemoteTransferQuestions::HostKey::Changed) {
            removePartialFile(destination);
        }
        if (passwordFromPrompt && (job->error() == KIO::ERR_PASSWD_SERVER || job->error() == KIO::ERR_CANNOT_LOGIN)) {
            // A null password makes the next upload() prompt again instead of repeating the
            // refused one. Passwords from the keyring are left as they are.
            UploadPasswordStore::self()->setSessionPassword(QString());
        }
    } else {
        if (dialog && dialog->isVisible()) {
            showPercent(100);
            dialog->hide();
        }
        // Stays empty when the clipboard is not used, and the notification text is built from it
        // either way.
        QString clipboardContent;
        if (Settings::useClipboard() && !Settings::clipboardContents().isEmpty()) {
            clipboardContent = UploadResultText::clipboardText(Settings::clipboardContents(), destination.fileName());
            QApplication::clipboard()->setText(clipboardContent, QClipboard::Clipboard);
        }
        event = QStringLiteral("uploadok");
        text = UploadResultText::notificationText(clipboardContent);
        picture = saver->lastWrittenImage();
    }
    EditorNotification::send(window, event, text, picture);

    // Clearing the job ends isRunning(), so a new upload can start, and makes later calls for this
    // job fall through. It comes after the message and notification, which still need the
    // questions and the destination.
    uploadJob.clear();
    questions.clear();
    job->deleteLater();
    dropEncoding();
    return uploaded;
}

void ImageUploader::removePartialFile(const QUrl &failed)
{
    QUrl partial = failed;
    partial.setPath(failed.path() + QStringLiteral(".part"));
    // The address is captured by value because the deletion may run long after this call has
    // returned. Nothing looks at its result, and its delegate shows no errors, so a partial file
    // that was never created goes unnoticed.
    const auto deletePartial = [this, partial] {
        KIO::DeleteJob *job = KIO::del(partial, KIO::HideProgressInfo);
        job->setUiDelegate(questionsDelegate(window, nullptr));
    };
    if (failed.scheme() != QLatin1String("sftp")) {
        deletePartial();
        return;
    }
    // The sftp worker keeps a connection that the server dropped and fails
    // every later request of this run on it, the deletion and the next upload
    // too. A put that is never given data holds that worker until the job is
    // killed, which ends the worker; the deletion then gets one of its own.
    KIO::TransferJob *holder = KIO::put(partial, -1, KIO::Overwrite | KIO::HideProgressInfo);
    holder->setUiDelegate(questionsDelegate(window, nullptr));
    holder->setAsyncDataEnabled(true);
    connect(holder, &KIO::TransferJob::dataReq, this, [this, holder, deletePartial] {
        // Outside the job's own signal; the deletion only while this upload's window is there.
        QTimer::singleShot(0, holder, [holder] {
            holder->kill(KJob::Quietly);
        });
        QTimer::singleShot(0, this, deletePartial);
    });
    // The worker refused the put before asking for data.
    connect(holder, &KJob::result, this, deletePartial);
}
