// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "loopbackserver.h"

#include <QTemporaryDir>

/// An SFTP server (paramiko) on 127.0.0.1 serving one folder, with a host key of its own.
class LoopbackSftpServer : public LoopbackServer
{
public:
    struct Options {
        QString user;
        QString password;
        /// A public key the server accepts besides the password, as an OpenSSH .pub file.
        QString authorizedKey;
        /// The private host key; empty for one made for this server.
        QString hostKey;
        /// Bytes a second written; 0 for no limit.
        int rate = 0;
        /// Drops the connection of an upload after this many bytes; 0 never.
        qint64 dropAfter = 0;
    };

    LoopbackSftpServer(const QString &root, const Options &options, const QString &logFile);

    /// The line of an OpenSSH known_hosts file that trusts this server's key.
    QByteArray knownHostsLine() const;
    QString hostKeyFile() const;

    /// Makes a key pair with ssh-keygen; the private key lands at @p path, the public one beside it.
    static bool makeKey(const QString &path);

private:
    static QStringList arguments(const QString &root, const Options &options, const QString &hostKey);

    QTemporaryDir keys;
    QString hostKey;
};
