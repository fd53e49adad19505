// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "remotetransferquestions.h"

#include <KGuiItem>
#include <KIO/Job>
#include <KJobUiDelegate>
#include <KLocalizedString>
#include <KMessageBox>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace
{
// The titles of the sftp worker's two host-key questions, in the language
// the worker speaks (it translates them from its own catalogue).
QString unknownKeyTitle()
{
    // This has to stay letter for letter what the worker looks up in its catalogue.
    // requestUserMessageBox() tells the boxes apart by title alone, so a text that differs would
    // let the question fall through to a plain decline.
    return i18ndc("kio5_sftp", "@title:window", "Host Verification Failure");
}

QString changedKeyTitle()
{
    return i18ndc("kio5_sftp", "@title:window", "Host Identity Change");
}
}

RemoteTransferQuestions::RemoteTransferQuestions(QWidget *window, QObject *parent)
    : KIO::AskUserActionInterface(parent)
    , window(window)
{
}

RemoteTransferQuestions::~RemoteTransferQuestions() = default;

// The answerer hangs below the delegate because the transfer layer searches the delegate's
// children for this interface. The job owns its delegate, so the returned pointer dies with the
// job and a caller that keeps it needs a guarded one.
RemoteTransferQuestions *RemoteTransferQuestions::attachTo(KIO::Job *job, QWidget *window)
{
    // With no flags set, the delegate shows no message by itself when the job fails; reporting is
    // left to the caller.
    auto delegate = new KJobUiDelegate(KJobUiDelegate::Flags{});
    auto answerer = new RemoteTransferQuestions(window, delegate);
    job->setUiDelegate(delegate);
    // Metadata travels to the worker when the job starts, so this has to be set right after the
    // job is created, before the event loop runs it.
    job->addMetaData(QStringLiteral("no-auth-prompt"), QStringLiteral("true"));
    return answerer;
}

RemoteTransferQuestions::HostKey RemoteTransferQuestions::hostKey() const
{
    return hostKeyState;
}

void RemoteTransferQuestions::askUserRename(KJob *job,
                                            const QString &,
                                            const QUrl &,
                                            const QUrl &,
                                            KIO::RenameDialog_Options,
                                            KIO::filesize_t,
                                            KIO::filesize_t,
                                            const QDateTime &,
                                            const QDateTime &,
                                            const QDateTime &,
                                            const QDateTime &)
{
    // The answer leaves from the event loop, after the asker's call has returned. Having this
    // object as context drops the answer if the object is deleted first.
    QTimer::singleShot(0, this, [this, job] {
        Q_EMIT askUserRenameResult(KIO::Result_Cancel, QUrl(), job);
    });
}

void RemoteTransferQuestions::askUserSkip(KJob *job, KIO::SkipDialog_Options, const QString &)
{
    QTimer::singleShot(0, this, [this, job] {
        // Cancel, not skip: skipping would let a job carry on without the file.
        Q_EMIT askUserSkipResult(KIO::Result_Cancel, job);
    });
}

void RemoteTransferQuestions::askUserDelete(const QList<QUrl> &urls, DeletionType deletionType, ConfirmationType, QWidget *parent)
{
    QTimer::singleShot(0, this, [this, urls, deletionType, parent] {
        Q_EMIT askUserDeleteResult(false, urls, deletionType, parent);
    });
}

void RemoteTransferQuestions::requestUserMessageBox(MessageDialogType type,
                                                    const QString &text,
                                                    const QString &title,
                                                    const QString &primaryActionText,
                                                    const QString &secondaryActionText,
                                                    const QString &,
                                                    const QString &,
                                                    const QString &,
                                                    const QString &,
                                                    const KIO::MetaData &,
                                                    QWidget *)
{
    // Both type and title must match. The same title on a box of another type is not shown and
    // gets the default answer below.
    if (type == WarningContinueCancel && title == unknownKeyTitle()) {
        askAboutUnknownKey(text, primaryActionText, secondaryActionText);
        return;
    }
    if (title == changedKeyTitle()) {
        // Recorded before the refusal goes out, so hostKey() can explain the failure that follows.
        // A continue-or-cancel box with this title then gets Cancel.
        hostKeyState = HostKey::Changed;
    }
    // Boxes that only inform have nothing to decline and are acknowledged; all others, two-action
    // questions included, get Cancel.
    const bool informs = type == Information || type == Error;
    answerLater(informs ? KMessageBox::Ok : KMessageBox::Cancel);
}

void RemoteTransferQuestions::askAboutUnknownKey(const QString &text, const QString &primaryActionText, const QString &secondaryActionText)
{
    // The worker's own question with the key's fingerprint, shown without
    // blocking the event loop: the transfer waits for the answer.
    QWidget *parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window.data();
    // The parent is null when no modal dialog is up and the window is gone; the question is then a
    // window of its own.
    auto dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("hostKeyQuestion"));
    // The worker's title speaks of a failure where it asks whether to trust a server met for the first time.
    dialog->setWindowTitle(i18nc("@title:window", "Unknown Server Key"));
    // Modal to the upload's windows only: the tray and other windows go on taking input.
    dialog->setWindowModality(Qt::WindowModal);
    auto buttons = new QDialogButtonBox(dialog);
    QPushButton *connectButton = buttons->addButton(QDialogButtonBox::Yes);
    KGuiItem::assign(connectButton, KGuiItem(primaryActionText.isEmpty() ? KStandardGuiItem::cont().text() : primaryActionText));
    QPushButton *refuseButton = buttons->addButton(QDialogButtonBox::No);
    KGuiItem::assign(refuseButton, secondaryActionText.isEmpty() ? KStandardGuiItem::cancel() : KGuiItem(secondaryActionText));
    // Pressing Enter without reading refuses the key.
    refuseButton->setDefault(true);
    // The message box ends the dialog with the standard button pressed; Esc rejects it.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // Only the Yes button counts as consent: No ends with its own code and Esc with 0, and
        // both become Declined and Cancel.
        const bool accepted = result == QDialogButtonBox::Yes;
        hostKeyState = accepted ? HostKey::Accepted : HostKey::Declined;
        Q_EMIT messageBoxResult(accepted ? KMessageBox::Continue : KMessageBox::Cancel);
    });
    // NoExec only fills the dialog and returns, so the answer comes through the finished
    // connection made above, not from this call.
    KMessageBox::createKMessageBox(dialog, buttons, QMessageBox::Warning, text, QStringList(), QString(), nullptr, KMessageBox::NoExec);
    dialog->open();
}

void RemoteTransferQuestions::answerLater(int answer)
{
    QTimer::singleShot(0, this, [this, answer] {
        Q_EMIT messageBoxResult(answer);
    });
}
