// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "ftpuploadsettingspage.h"

#include "ui_ftpuploadsettingspage.h"

#include <KLocalizedString>

#include <QEvent>
#include <QTimer>

namespace
{
// Ties the password field to the keyring entry of the connection the page shows. Once a first read
// has been started, and while no password has been typed, a change of type, server, user or port
// restarts a short timer whose timeout reads the entry now named; the answer comes in a callback
// that fills the field. Reading, comparing and storing share one key built from those four values.
// A password the keyring does not take goes to the session store under the same key, where a later
// read looks for it.
constexpr int ftpIndex = 0;
// Both indexes must follow the order of the entries in kcfg_Type: the header, the default port and
// the keyring key are chosen by comparing with them.
constexpr int sftpIndex = 1;
constexpr int ftpPort = 21;
constexpr int sftpPort = 22;
/// A pause in typing a server's name before its entry is read.
constexpr int reloadDelay = 300;
}

FtpUploadSettingsPage::FtpUploadSettingsPage(QWidget *parent)
    : QWidget(parent)
    , form(std::make_unique<Ui_FtpUploadSettingsPage>())
    , reload(new QTimer(this))
{
    form->setupUi(this);
    reload->setSingleShot(true);
    reload->setInterval(reloadDelay);
    connect(reload, &QTimer::timeout, this, &FtpUploadSettingsPage::loadPassword);
    connect(form->kcfg_Type, qOverload<int>(&QComboBox::currentIndexChanged), this, &FtpUploadSettingsPage::updateDefaultPort);
    connect(form->kcfg_Type, qOverload<int>(&QComboBox::currentIndexChanged), this, &FtpUploadSettingsPage::headerChanged);
    connect(form->kcfg_Type, qOverload<int>(&QComboBox::currentIndexChanged), this, &FtpUploadSettingsPage::connectionEdited);
    connect(form->kcfg_Server, &QLineEdit::textChanged, this, &FtpUploadSettingsPage::connectionEdited);
    connect(form->kcfg_Username, &QLineEdit::textChanged, this, &FtpUploadSettingsPage::connectionEdited);
    connect(form->kcfg_Port, qOverload<int>(&QSpinBox::valueChanged), this, &FtpUploadSettingsPage::connectionEdited);
    // textEdited comes from the user's editing alone, not from setText(), so filling the field in
    // loadPassword() does not count as an edit.
    connect(form->passwordLineEdit, &QLineEdit::textEdited, this, [this] {
        passwordEdited = true;
        Q_EMIT passwordModified();
    });
    // Enabled once the keyring has answered, so that nothing typed is overwritten.
    form->passwordLineEdit->setEnabled(false);
}

// Defined here because unique_ptr needs the complete form class to delete it, and the header only
// declares that class.
FtpUploadSettingsPage::~FtpUploadSettingsPage() = default;

QString FtpUploadSettingsPage::header() const
{
    return form->kcfg_Type->currentIndex() == sftpIndex ? i18n("Configure SFTP upload") : i18n("Configure FTP upload");
}

// Overwrites whatever port is set: with 2121 entered for FTP, a switch to SFTP gives 22 and a
// switch back gives 21. With no entry chosen (index -1) the port stays.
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

QString FtpUploadSettingsPage::shownEntryKey() const
{
    return UploadPasswordStore::entryKey(form->kcfg_Type->currentIndex() == sftpIndex,
                                         form->kcfg_Username->text(),
                                         form->kcfg_Server->text().trimmed(),
                                         uint(form->kcfg_Port->value()));
}

void FtpUploadSettingsPage::connectionEdited()
{
    // Another server gets its own password; one typed for it is kept.
    if (!passwordEdited && readGeneration > 0) {
        // start() restarts a running timer, so a burst of changes ends in one read: choosing SFTP
        // can also move the port from 21 to 22, which calls this twice, yet one read follows 300
        // ms after the last call.
        reload->start();
    }
}

bool FtpUploadSettingsPage::isPasswordModified() const
{
    // A differing key counts too: a password typed for one server and still in the field when the
    // server is changed has to be stored under the new key, even if the text equals
    // storedPassword.
    return passwordLoaded && passwordEdited && (form->passwordLineEdit->text() != storedPassword || loadedKey != shownEntryKey());
}

void FtpUploadSettingsPage::storePassword()
{
    if (!isPasswordModified()) {
        return;
    }
    const QString key = shownEntryKey();
    const QString password = form->passwordLineEdit->text();
    // Set before the keyring answers, so that isPasswordModified() is false at once and a second
    // call does not write again.
    loadedKey = key;
    storedPassword = password;
    passwordEdited = false;
    UploadPasswordStore::self()->write(key, password, this, [this, key, password](UploadPasswordStore::Status status) {
        storeFailed = status != UploadPasswordStore::Status::Found;
        if (storeFailed) {
            // Kept for this run instead: the upload uses it.
            keyringStatus = status;
            UploadPasswordStore::self()->setSessionPassword(key, password.isEmpty() ? QString() : password);
        } else {
            keyringStatus = UploadPasswordStore::Status::Found;
            UploadPasswordStore::self()->setSessionPassword(key, QString());
        }
        showPasswordStatus();
        Q_EMIT passwordModified();
    });
}

void FtpUploadSettingsPage::loadPassword()
{
    reload->stop();
    const QString key = shownEntryKey();
    // Each read takes the next number: if read 5 starts while read 4 is under way, the answer to 4
    // finds 4 != 5 and is dropped.
    const int generation = ++readGeneration;
    UploadPasswordStore::self()->read(key, this, [this, key, generation](const UploadPasswordStore::Lookup &lookup) {
        if (generation != readGeneration) {
            return;
        }
        passwordLoaded = true;
        passwordEdited = false;
        loadedKey = key;
        keyringStatus = lookup.status;
        storeFailed = false;
        storedPassword = lookup.status == UploadPasswordStore::Status::Found ? lookup.password : UploadPasswordStore::self()->sessionPassword(key);
        form->passwordLineEdit->setText(storedPassword);
        form->passwordLineEdit->setEnabled(true);
        showPasswordStatus();
        Q_EMIT passwordModified();
    });
}

void FtpUploadSettingsPage::showPasswordStatus()
{
    QString text;
    switch (keyringStatus) {
    case UploadPasswordStore::Status::Unavailable:
        text = i18n("No keyring is available to store the password.");
        break;
    case UploadPasswordStore::Status::Refused:
        text = storeFailed ? i18n("The keyring did not store the password: it is locked or refused access.")
                           : i18n("The keyring is locked or refused access, so the password cannot be stored.");
        break;
    default:
        break;
    }
    if (text.isEmpty()) {
        form->passwordStatusLabel->hide();
        form->passwordStatusLabel->clear();
        return;
    }
    text += QLatin1Char(' ') + i18n("Vistrel keeps a password typed here until it quits, and asks for it at the first upload when none is typed.");
    form->passwordStatusLabel->setText(text);
    form->passwordStatusLabel->show();
}

void FtpUploadSettingsPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // This renews the form's own texts only; the status note and the header are put together
        // in code and have to be renewed separately.
        form->retranslateUi(this);
        showPasswordStatus();
        Q_EMIT headerChanged();
    }
}

void FtpUploadSettingsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!passwordLoaded) {
        loadPassword();
    }
}
