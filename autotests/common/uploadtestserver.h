// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "loopbackserver.h"

#include <QString>

#include <memory>

/// An FTP or SFTP server on the loopback for the uploads, as the tests and the benchmarks start one.
namespace UploadTestServer
{
struct Options {
    bool sftp = false;
    QString user;
    QString password;
    /// Bytes a second; 0 for no limit.
    int rate = 0;
    /// Drops the connection of an upload after this many bytes; 0 never.
    qint64 dropAfter = 0;
    /// FTP: the port to listen on; 0 for one the system picks.
    quint16 port = 0;
    /// SFTP: the private host key, empty for one made for the server, and a
    /// public key it accepts besides the password.
    QString hostKey;
    QString authorizedKey;
};

/// Serves @p root, logging into @p logFile; null when the server did not start.
std::unique_ptr<LoopbackServer> start(const QString &root, const Options &options, const QString &logFile);
}
