// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class KConfig;

/**
 * The password of the upload connection, kept in the desktop's keyring
 * (Secret Service, or KWallet where the desktop runs it) and never in a
 * configuration file.
 *
 * Without a keyring a password given for an upload is kept in memory until
 * the program ends.
 */
class UploadPasswordStore : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Found,
        NotFound,
        /// No keyring answers, or it refused access.
        Unavailable,
    };

    struct Lookup {
        Status status = Status::Unavailable;
        QString password;
    };

    using ReadCallback = std::function<void(const Lookup &lookup)>;
    /// @p errorText is empty when the password was stored.
    using WriteCallback = std::function<void(const QString &errorText)>;

    static UploadPasswordStore *self();

    /// Reads the password; @p done runs later on the event loop unless @p context is gone by then.
    void read(QObject *context, const ReadCallback &done);
    /// Stores the password; an empty one removes the keyring's entry.
    void write(const QString &password, QObject *context, const WriteCallback &done);

    /// A password given for this run only, when there is no keyring.
    QString sessionPassword() const;
    void setSessionPassword(const QString &password);

    /**
     * Moves a "Password" left in the "ftp" group of @p config by earlier
     * versions into the keyring and removes it from the file once it is
     * stored there. Without a keyring the file is left as it is and the
     * password is kept for this run.
     */
    void migrateFromConfig(KConfig *config, QObject *context = nullptr, const std::function<void(bool moved)> &done = {});

    /// The keyring's service and key of the password's entry.
    static QString serviceName();
    static QString keyName();

private:
    QString runPassword;
};
