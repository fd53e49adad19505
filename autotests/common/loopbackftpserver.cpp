// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "loopbackftpserver.h"

// Builds the command line of ftpserver.py from Options, has LoopbackServer run it, and gives the
// address under which a test reaches it.
LoopbackFtpServer::LoopbackFtpServer(const QString &root, const Options &options, const QString &logFile)
{
    start(QStringLiteral("ftpserver.py"), arguments(root, options), logFile);
}

// The options are filled in by a lambda called on the spot, since a delegating constructor has no
// body before the delegation. The user stays empty, which means anonymous logins.
LoopbackFtpServer::LoopbackFtpServer(const QString &root, bool writable, const QString &logFile)
    : LoopbackFtpServer(
        root,
        [writable] {
            Options options;
            options.writable = writable;
            return options;
        }(),
        logFile)
{
}

QStringList LoopbackFtpServer::arguments(const QString &root, const Options &options)
{
    QStringList list{QStringLiteral("--root"), root};
    // A password counts only together with a user. Values left at their defaults add no option: a
    // rate of 1000 alone gives --root, the folder, --rate and 1000.
    if (!options.user.isEmpty()) {
        list << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    }
    if (!options.writable) {
        list << QStringLiteral("--read-only");
    }
    if (options.rate > 0) {
        list << QStringLiteral("--rate") << QString::number(options.rate);
    }
    if (options.dropAfter > 0) {
        list << QStringLiteral("--drop-after") << QString::number(options.dropAfter);
    }
    if (options.port > 0) {
        list << QStringLiteral("--port") << QString::number(options.port);
    }
    return list;
}

QUrl LoopbackFtpServer::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(QStringLiteral("/"));
    return url;
}
