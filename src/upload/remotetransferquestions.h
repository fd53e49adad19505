// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KIO/AskUserActionInterface>

#include <QPointer>

class QWidget;

namespace KIO
{
class Job;
}

/**
 * Answers the questions the transfer layer's workers ask during one transfer.
 *
 * An SFTP server whose key is not known yet is shown to the user with the
 * worker's own question and fingerprint; a key that changed is always
 * refused; every other question (replace, skip, an unknown box) is declined,
 * so that the transfer ends in an error instead of going on unasked.
 * Put it as a child of the job's UI delegate, as attachTo() does.
 */
class RemoteTransferQuestions : public KIO::AskUserActionInterface
{
    Q_OBJECT

public:
    enum class HostKey {
        NotAsked,
        Accepted,
        Declined,
        Changed,
    };

    RemoteTransferQuestions(QWidget *window, QObject *parent);
    ~RemoteTransferQuestions() override;

    /**
     * Gives @p job a delegate without dialogs of its own whose questions a
     * new answerer takes, and has its worker never ask the desktop's password
     * server for a login: the uploads ask for passwords themselves, once for
     * each refused login, and no prompt may come up after they ended.
     */
    static RemoteTransferQuestions *attachTo(KIO::Job *job, QWidget *window);

    /// What became of the server's key in this transfer.
    HostKey hostKey() const;

    void askUserRename(KJob *job,
                       const QString &title,
                       const QUrl &src,
                       const QUrl &dest,
                       KIO::RenameDialog_Options options,
                       KIO::filesize_t sizeSrc,
                       KIO::filesize_t sizeDest,
                       const QDateTime &ctimeSrc,
                       const QDateTime &ctimeDest,
                       const QDateTime &mtimeSrc,
                       const QDateTime &mtimeDest) override;
    void askUserSkip(KJob *job, KIO::SkipDialog_Options options, const QString &errorText) override;
    void askUserDelete(const QList<QUrl> &urls, DeletionType deletionType, ConfirmationType confirmationType, QWidget *parent) override;
    void requestUserMessageBox(MessageDialogType type,
                               const QString &text,
                               const QString &title,
                               const QString &primaryActionText,
                               const QString &secondaryActionText,
                               const QString &primaryActionIconName,
                               const QString &secondaryActionIconName,
                               const QString &dontAskAgainName,
                               const QString &details,
                               const KIO::MetaData &sslMetaData,
                               QWidget *parent) override;

private:
    void askAboutUnknownKey(const QString &text, const QString &primaryActionText, const QString &secondaryActionText);
    void answerLater(int answer);

    QPointer<QWidget> window;
    HostKey hostKeyState = HostKey::NotAsked;
};
