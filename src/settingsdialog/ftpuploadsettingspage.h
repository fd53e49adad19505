// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "uploadpasswordstore.h"

#include <QWidget>

#include <memory>

class QTimer;
class Ui_FtpUploadSettingsPage;

/**
 * The settings dialog's page of the upload connection and the clipboard text.
 *
 * The password field is not bound to the configuration file: it shows the
 * keyring's entry of the server the page names, read again when the server,
 * the port, the type or the user changes, and is stored there when the
 * dialog asks. A password the keyring cannot keep is kept for this run.
 */
class FtpUploadSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit FtpUploadSettingsPage(QWidget *parent = nullptr);
    ~FtpUploadSettingsPage() override;

    /// The password field differs from what is kept for the server shown.
    bool isPasswordModified() const;
    /// Writes the shown password into the keyring.
    void storePassword();
    /// Reads the password of the server shown from the keyring again, dropping an edit.
    void loadPassword();

    /// The page's header, which names the chosen protocol.
    QString header() const;

Q_SIGNALS:
    void passwordModified();
    void headerChanged();

protected Q_SLOTS:
    void updateDefaultPort();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString shownEntryKey() const;
    void connectionEdited();
    void showPasswordStatus();

    std::unique_ptr<Ui_FtpUploadSettingsPage> form;
    QTimer *reload;
    /// The entry the field was filled from, and what it holds.
    QString loadedKey;
    QString storedPassword;
    bool passwordLoaded = false;
    bool passwordEdited = false;
    /// Tells the latest read from earlier ones still under way.
    int readGeneration = 0;
    UploadPasswordStore::Status keyringStatus = UploadPasswordStore::Status::NotFound;
    /// The keyring refused to store what was typed.
    bool storeFailed = false;
};
