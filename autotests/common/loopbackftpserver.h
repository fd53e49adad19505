// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "loopbackserver.h"

#include <QUrl>

/// An FTP server (pyftpdlib) on 127.0.0.1 serving one folder.
class LoopbackFtpServer : public LoopbackServer
{
public:
    struct Options {
        /// Empty: anonymous logins.
        QString user;
        QString password;
        bool writable = true;
        /// Bytes a second received; 0 for no limit.
        int rate = 0;
        /// Drops the connection of an upload after this many bytes; 0 never.
        qint64 dropAfter = 0;
        /// The port to listen on; 0 for one the system picks.
        quint16 port = 0;
    };

    LoopbackFtpServer(const QString &root, const Options &options, const QString &logFile);
    /// An anonymous server, writable or read-only.
    LoopbackFtpServer(const QString &root, bool writable, const QString &logFile);

    /// ftp://127.0.0.1:port/
    QUrl url() const;

private:
    static QStringList arguments(const QString &root, const Options &options);
};
