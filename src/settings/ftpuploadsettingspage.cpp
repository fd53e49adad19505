// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "ftpuploadsettingspage.h"

#include "ui_ftpuploadsettingspage.h"
#include "uploadpasswordstore.h"

#include <KLocalizedString>

#include <QEvent>

namespace
{
// Shows the upload form and carries its password between the line edit and the keyring. The first
// showEvent() starts a read, whose answer fills the field and remembers the stored text for
// comparison; storePassword() writes an edit back. Both answers arrive in callbacks that end with
// passwordModified(), so a listener can ask isPasswordModified() again. When the keyring fails,
// the field is cleared and disabled and a label explains it.
constexpr int ftpIndex = 0;
constexpr int sftpIndex = 1;
constexpr int ftpPort = 21;
constexpr int sftpPort = 22;
}

FtpUploadSettingsPage::FtpUploadSettingsPage(QWidget *parent)
    : QWidget(parent)
    , form(std::make_unique<Ui_FtpUploadSettingsPage>())
{
    form->setupUi(this);
    connect(form->kcfg_Type, qOverload<int>(&QComboBox::currentIndexChanged), this, &FtpUploadSettingsPage::updateDefaultPort);
    // textEdited comes from typing alone, not from setText() or clear(), so the keyring callbacks
    // emit passwordModified() themselves.
    connect(form->passwordLineEdit, &QLineEdit::textEdited, this, &FtpUploadSettingsPage::passwordModified);
    // Enabled once the keyring has answered, so that nothing typed is overwritten.
    form->passwordLineEdit->setEnabled(false);
}

FtpUploadSettingsPage::~FtpUploadSettingsPage() = default;

// A change of the type overwrites the port, even one typed by hand: index 1 puts 22 in the field.
void FtpUploadSettingsPage::updateDefaultPort()
{
    switch (form->kcfg_Type->currentIndex()) {
    case ftpIndex:
        form->kcfg_Port->setValue(ftpPort);
        break;
    case sftpIndex:
        form->kcfg_Port->setValue(sftpPort);
        break;
    default:
        break;
    }
}

bool FtpUploadSettingsPage::isPasswordModified() const
{
    // Before the read has answered, or without a keyring, an empty field says nothing about the
    // user's wish; counting it as an edit would make storePassword() remove the entry.
    return passwordLoaded && keyringAvailable && form->passwordLineEdit->text() != storedPassword;
}

void FtpUploadSettingsPage::storePassword()
{
    if (!isPasswordModified()) {
        return;
    }
    // Taken over before the write answers, so the field no longer counts as modified and a second
    // call in the meantime does not write again.
    storedPassword = form->passwordLineEdit->text();
    UploadPasswordStore::self()->write(storedPassword, this, [this](const QString &errorText) {
        storeError = errorText;
        if (!errorText.isEmpty()) {
            // The keyring went away: what is shown was not stored.
            storedPassword.clear();
            setKeyringAvailable(false);
        }
        showPasswordStatus();
        Q_EMIT passwordModified();
    });
}

void FtpUploadSettingsPage::loadPassword()
{
    UploadPasswordStore::self()->read(this, [this](const UploadPasswordStore::Lookup &lookup) {
        // Set whatever the outcome, so that showing the page again does not read again and drop an
        // edit.
        passwordLoaded = true;
        storedPassword = lookup.password;
        form->passwordLineEdit->setText(lookup.password);
        setKeyringAvailable(lookup.status != UploadPasswordStore::Status::Unavailable);
        Q_EMIT passwordModified();
    });
}

void FtpUploadSettingsPage::setKeyringAvailable(bool available)
{
    keyringAvailable = available;
    form->passwordLineEdit->setEnabled(available);
    if (!available) {
        form->passwordLineEdit->clear();
    }
    showPasswordStatus();
}

void FtpUploadSettingsPage::showPasswordStatus()
{
    if (keyringAvailable) {
        form->passwordStatusLabel->hide();
        form->passwordStatusLabel->clear();
        return;
    }
    QString text = i18n("No keyring is available, so the password cannot be stored. Vistrel asks for it at the first upload and keeps it until it quits.");
    if (!storeError.isEmpty()) {
        text = i18n("The password could not be stored in the keyring: %1", storeError) + QLatin1Char(' ') + text;
    }
    form->passwordStatusLabel->setText(text);
    form->passwordStatusLabel->show();
}

void FtpUploadSettingsPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        form->retranslateUi(this);
        // The status text is put together in code, not by retranslateUi(), so it is made again in
        // the new language.
        showPasswordStatus();
    }
}

void FtpUploadSettingsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!passwordLoaded) {
        loadPassword();
    }
}
