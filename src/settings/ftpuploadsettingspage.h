// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QWidget>

#include <memory>

class Ui_FtpUploadSettingsPage;

/**
 * The settings dialog's page of the upload connection and the clipboard text.
 *
 * The password field is not bound to the configuration file: the page reads
 * the password from the keyring when it is first shown and stores it there
 * when the dialog asks.
 */
class FtpUploadSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit FtpUploadSettingsPage(QWidget *parent = nullptr);
    ~FtpUploadSettingsPage() override;

    /// The password field differs from what the keyring holds.
    bool isPasswordModified() const;
    /// Writes the shown password into the keyring.
    void storePassword();
    /// Reads the password from the keyring again, dropping an edit.
    void loadPassword();

Q_SIGNALS:
    void passwordModified();

protected Q_SLOTS:
    void updateDefaultPort();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setKeyringAvailable(bool available);
    void showPasswordStatus();

    std::unique_ptr<Ui_FtpUploadSettingsPage> form;
    QString storedPassword;
    bool passwordLoaded = false;
    bool keyringAvailable = true;
    QString storeError;
};
