// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class KPasswordDialog;
class QWidget;

/**
 * Asks for the password of an upload's login, with the user name filled in,
 * modal to the upload's window only; it offers to keep the password in the
 * keyring when one can keep it.
 */
class UploadPasswordPrompt : public QObject
{
    Q_OBJECT

public:
    enum class Reason {
        /// Nothing is known for this server yet.
        NoPassword,
        /// The server refused the password that was sent.
        Refused,
    };

    UploadPasswordPrompt(QWidget *parent, const QString &user, const QString &host, Reason reason, bool keyringUsable);
    ~UploadPasswordPrompt() override;

    void open();

Q_SIGNALS:
    void answered(const QString &password, bool keepInKeyring);
    void declined();

private:
    QPointer<KPasswordDialog> dialog;
};
