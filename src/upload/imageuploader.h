// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "encodedimage.h"
#include "uploaddestination.h"
#include "uploadfailure.h"
#include "uploadpasswordstore.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class KJob;
class PartialUploadCleaner;
class PictureWriter;
class RemoteFileSizeWatcher;
class RemoteTransferQuestions;
class UploadPasswordPrompt;
class UploadProgressDialog;

namespace KIO
{
class TransferJob;
}

/**
 * Uploads the editor's picture to the configured FTP or SFTP server.
 *
 * The picture as it is at the click is encoded into a file in memory on
 * another thread while the password is looked up and the transfer connects;
 * the transfer's worker gets the file piece by piece as it asks for it,
 * while a dialog modal to the editor shows the progress. The transfer is one
 * job talking to the protocol's worker itself, so that the worker's questions
 * (an SFTP host key) reach this upload's answers and no dialog of the
 * transfer layer's own. One upload runs at a time; its end is one result.
 *
 * The user name always goes with the transfer, the password when the keyring
 * or this run knows one for the server. A login the server refuses, or one
 * it wants a password for, asks for the password once and tries again; the
 * upload ends when the user declines.
 */
class ImageUploader : public QObject
{
    Q_OBJECT

public:
    using NameSource = std::function<QString()>;

    /// The dialogs and messages go on @p window; @p writer gives the picture,
    /// @p fileName the file's name with its extension.
    ImageUploader(QWidget *window, PictureWriter *writer, const NameSource &fileName);
    ~ImageUploader() override;

    /// Starts an upload; asks for the connection when none is configured.
    void upload();

    /// The dialog of the uploads, once the first one started.
    UploadProgressDialog *progressDialog() const;
    bool isRunning() const;

Q_SIGNALS:
    /// Each transfer job as it starts, its signals already connected here;
    /// a try after a refused login has one of its own.
    void started(KJob *job);
    /// An upload that started has ended: whether the picture of @p revision
    /// arrived. A try after a refused login belongs to the same upload.
    void finished(bool uploaded, int revision);
    /// The picture arrived as @p file on the server (no password in it); finished() follows.
    void uploaded(const QUrl &file);
    /// There is no connection and the user wants to configure one.
    void settingsRequested(const QString &page);

private Q_SLOTS:
    void slotUploading(KJob *job, unsigned long percent);
    void slotPrintUploadInfo(KJob *job, const QString &plain);
    void slotCancelUpload();
    /// The end of a try; a failed one may be followed by another, in a job of its own.
    void slotUploadResult(KJob *job);

private:
    enum class PasswordSource {
        None,
        Keyring,
        ThisRun,
        Prompt,
    };

    void usePassword(const UploadPasswordStore::Lookup &lookup);
    void askForPassword(UploadFailure::Kind failure, const QString &errorString);
    void startEncoding();
    void dropEncoding();
    void encodingFinished(const EncodedImage &encoded);
    void reportEncodingFailure();
    void startTransfer();
    void sendNextPiece();
    void showArrived(qint64 size);
    void showPercent(int percent);
    void stopWatchingArrivals();
    void checkFolder(const QString &errorString, const QString &words);
    void reportFailure(const QString &message, const QString &details);
    void reportFailure(UploadFailure::Kind kind, const QString &errorString, const QString &words);
    void keepPromptedPassword();
    void end(bool uploaded);

    QWidget *window;
    PictureWriter *writer;
    NameSource fileName;
    PartialUploadCleaner *cleaner;

    /// The file being made for the transfer, and how much of it went.
    struct Encoding {
        bool done = false;
        bool failed = false;
        QString error;
        QByteArray data;
        qint64 sent = 0;
        /// The transfer waits for a piece.
        bool dataRequested = false;
    };

    QPointer<KIO::TransferJob> uploadJob;
    QPointer<UploadProgressDialog> dialog;
    QPointer<UploadPasswordPrompt> prompt;
    Encoding encoding;
    /// Tells the current encoding from one dropped while it ran.
    int encodingGeneration = 0;
    QPointer<RemoteTransferQuestions> questions;
    /// What an FTP server has received, asked on a connection of its own.
    QPointer<RemoteFileSizeWatcher> arrivals;
    /// The bar shows the worker's count of the bytes sent, not what the server says it received.
    bool showsBytesSent = true;
    /// What the bar shows; Cancel goes by it.
    int shownPercent = 0;

    UploadDestination::Connection connection;
    QString entryKey;
    PasswordSource passwordSource = PasswordSource::None;
    UploadPasswordStore::Status keyringStatus = UploadPasswordStore::Status::NotFound;
    bool keepInKeyring = false;
    QUrl destination;
    /// The edits that the picture being uploaded shows.
    int revision = -1;
    /// From the click until the upload's end is reported.
    bool running = false;
    bool cancelled = false;
    /// The worker of this upload ended once before it got anywhere.
    bool workerRestarted = false;
    /// The worker of the latest try asked for the file's data.
    bool dataAsked = false;
};
