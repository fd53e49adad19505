// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "settings.h"
#include "uploadpasswordstore.h"

#include <KConfig>
#include <KConfigGroup>

/// The upload connection of the settings, to one of the loopback test servers.
struct UploadConnection {
    bool sftp = false;
    quint16 port = 0;
    QString user;
    /// The remote folder below the server's root, without its leading slash.
    QString folder;
    /// The clipboard text; empty for none.
    QString clipboard;

    /// The keyring entry of this server's password.
    QString entryKey() const
    {
        return UploadPasswordStore::entryKey(sftp, user, QStringLiteral("127.0.0.1"), port);
    }

    /// Writes it into vistrelrc as the settings dialog stores it, and has the settings read it.
    void store() const
    {
        {
            KConfig config(QStringLiteral("vistrelrc"));
            KConfigGroup ftp = config.group("ftp");
            ftp.writeEntry("Type", sftp ? "SFTP" : "FTP");
            ftp.writeEntry("Server", "127.0.0.1");
            ftp.writeEntry("Port", uint(port));
            ftp.writeEntry("Directory", QString(QLatin1Char('/') + folder));
            ftp.writeEntry("Username", user);
            ftp.writeEntry("UseClipboard", !clipboard.isEmpty());
            ftp.writeEntry("ClipboardContents", clipboard);
            config.sync();
        }
        Settings::self()->config()->reparseConfiguration();
        Settings::self()->read();
    }
};
