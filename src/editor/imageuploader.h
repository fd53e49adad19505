// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "imagesaver.h"
#include "uploaddestination.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class KJob;
class RemoteFileSizeWatcher;
class RemoteTransferQuestions;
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
 * while a modal dialog shows the progress. The transfer is one job talking
 * to the protocol's worker itself, so that the worker's questions (an SFTP
 * host key) reach this upload's answers and no dialog of the transfer
 * layer's own. The editor window connects the job's signals to its slots,
 * which hand them on here; one upload runs at a time.
 */
class ImageUploader : public QObject
{
    Q_OBJECT

public:
    using NameSource = std::function<QString()>;

    ImageUploader(QWidget *window, ImageSaver *saver, const NameSource &fileName);
    ~ImageUploader() override;

    /// Starts an upload; asks for the connection when none is configured.
    void upload();

    void showProgress(KJob *job, unsigned long percent);
    void showInfo(KJob *job, const QString &plain);
    void cancel();
    /// Reports the end of @p job; true when the picture arrived.
    bool finish(KJob *job);

    /// The dialog of the uploads, once the first one started.
    UploadProgressDialog *progressDialog() const;
    bool isRunning() const;

Q_SIGNALS:
    /// Emitted with each new copy job, for the window to connect its slots.
    void started(KJob *job);
    /// The dialog was made, at the first upload.
    void progressDialogCreated(UploadProgressDialog *dialog);
    /// There is no connection and the user wants to configure one.
    void settingsRequested(const QString &page);

private:
    void continueWithPassword(const UploadDestination::Connection &connection);
    void askForPassword(const UploadDestination::Connection &connection);
    void startEncoding();
    void dropEncoding();
    void encodingFinished(const ImageSaver::Encoded &encoded);
    void reportEncodingFailure();
    void startTransfer(const UploadDestination::Connection &connection);
    void sendNextPiece();
    void showArrived(qint64 size);
    void showPercent(int percent);
    QString failureMessage(KJob *job) const;
    void removePartialFile(const QUrl &destination);

    QWidget *window;
    ImageSaver *saver;
    NameSource fileName;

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
    QUrl destination;
    bool preparing = false;
    bool cancelled = false;
    /// The password came from this run's prompt, not from the keyring.
    bool passwordFromPrompt = false;
};
