// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadtestserver.h"

#include "loopbackftpserver.h"
#include "loopbacksftpserver.h"

#include <QtGlobal>

namespace UploadTestServer
{
// Starts the FTP or SFTP loopback server that options.sftp asks for and hands its ownership to the
// caller. The shared options are copied into the chosen server's own; the port goes to FTP alone,
// the two keys to SFTP alone.
std::unique_ptr<LoopbackServer> start(const QString &root, const Options &options, const QString &logFile)
{
    std::unique_ptr<LoopbackServer> server;
    if (!options.sftp) {
        LoopbackFtpServer::Options ftp;
        ftp.user = options.user;
        ftp.password = options.password;
        ftp.rate = options.rate;
        ftp.dropAfter = options.dropAfter;
        ftp.port = options.port;
        server = std::make_unique<LoopbackFtpServer>(root, ftp, logFile);
    } else {
        LoopbackSftpServer::Options sftp;
        sftp.user = options.user;
        sftp.password = options.password;
        sftp.rate = options.rate;
        sftp.dropAfter = options.dropAfter;
        sftp.hostKey = options.hostKey;
        sftp.authorizedKey = options.authorizedKey;
        server = std::make_unique<LoopbackSftpServer>(root, sftp, logFile);
    }
    // On failure the unique_ptr destroys the server as the function returns, so callers have just
    // null to check.
    if (!server->waitUntilReady()) {
        qWarning("the test server did not start");
        return nullptr;
    }
    return server;
}
}
