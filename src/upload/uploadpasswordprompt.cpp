// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadpasswordprompt.h"

#include <KLocalizedString>
#include <KPasswordDialog>

// Builds the dialog without showing it; open() does that. The outcome arrives as answered() or
// declined(), passed on from the dialog's own signals.
UploadPasswordPrompt::UploadPasswordPrompt(QWidget *parent, const QString &user, const QString &host, Reason reason, bool keyringUsable)
    : QObject(parent)
{
    KPasswordDialog::KPasswordDialogFlags flags = KPasswordDialog::ShowUsernameLine | KPasswordDialog::UsernameReadOnly;
    if (keyringUsable) {
        flags |= KPasswordDialog::ShowKeepPassword;
    }
    dialog = new KPasswordDialog(parent, flags);
    // The dialog frees itself once closed. The QPointer member then reads null, which is what the
    // destructor tests.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("uploadPasswordDialog"));
    // Modal to the upload's windows only: the tray and other windows go on taking input.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(i18nc("@title:window", "Upload Password"));
    dialog->setUsername(user);
    // User and host are escaped so that a "<" in either is not taken for markup in the prompt.
    QString prompt = reason == Reason::Refused
        ? i18n("The server %1 refused the password of %2. Enter it again to go on with the upload.", host.toHtmlEscaped(), user.toHtmlEscaped())
        : i18n("Enter the password of %1 on %2 to upload the image.", user.toHtmlEscaped(), host.toHtmlEscaped());
    if (keyringUsable) {
        dialog->setKeepPassword(true);
    } else {
        prompt += QLatin1Char(' ') + i18n("No keyring is available to keep the password: Vistrel keeps it until it quits.");
    }
    dialog->setPrompt(prompt);
    connect(dialog, &KPasswordDialog::gotPassword, this, &UploadPasswordPrompt::answered);
    connect(dialog, &QDialog::rejected, this, &UploadPasswordPrompt::declined);
}

UploadPasswordPrompt::~UploadPasswordPrompt()
{
    if (dialog) {
        // Closing a visible dialog rejects it, so without disconnecting first declined() would be
        // emitted from a prompt that is being destroyed.
        dialog->disconnect(this);
        dialog->close();
    }
}

void UploadPasswordPrompt::open()
{
    // Returns at once instead of waiting for the user. The dialog must not have been closed
    // before, as closing deletes it.
    dialog->open();
}
