// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class KConfig;

/**
 * The passwords of the upload servers, kept in the desktop's keyring
 * (Secret Service, or KWallet where the desktop runs it) and never in a
 * configuration file.
 *
 * Each entry belongs to one server: its key names the scheme, the user, the
 * host and the port (entryKey()), so that a password is never sent to
 * another server than the one it was given for. A password that the keyring
 * cannot keep is held in memory until the program ends.
 */
class UploadPasswordStore : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Found,
        NotFound,
        /// No keyring runs on the desktop.
        Unavailable,
        /// A keyring runs but is locked or refused access.
        Refused,
    };

    struct Lookup {
        Status status = Status::Unavailable;
        QString password;
    };

    using ReadCallback = std::function<void(const Lookup &lookup)>;
    /// @p status is Found once the password is stored (or removed).
    using WriteCallback = std::function<void(Status status)>;

    static UploadPasswordStore *self();

    /// The key of the entry of a server, such as "sftp://me@shots.example:22".
    static QString entryKey(bool sftp, const QString &user, const QString &host, uint port);

    /// Reads the password of @p key; @p done runs later on the event loop unless @p context is gone by then.
    void read(const QString &key, QObject *context, const ReadCallback &done);
    /// Stores the password of @p key; an empty one removes the entry.
    void write(const QString &key, const QString &password, QObject *context, const WriteCallback &done);

    /// A password of @p key given for this run only, when the keyring has none.
    QString sessionPassword(const QString &key) const;
    /// A null @p password forgets the one of @p key.
    void setSessionPassword(const QString &key, const QString &password);

    /**
     * Moves what earlier versions left behind to the entry of the server
     * configured in @p config: a "Password" in its "ftp" group, which is
     * removed from the file once the keyring holds it, and the keyring entry
     * kept under the fixed key "ftp", which is removed once moved. Without a
     * keyring the file is left as it is and its password is kept for this run.
     */
    void migrateFromConfig(KConfig *config, QObject *context = nullptr, const std::function<void(bool moved)> &done = {});

    /// The keyring's service of the entries.
    static QString serviceName();
    /// The key under which earlier versions kept the one password of the uploads.
    static QString legacyKeyName();

private:
    void moveLegacyEntry(const QString &key, const std::function<void(bool moved)> &done);

    QHash<QString, QString> runPasswords;
};
