// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QUrl>

/// Where an upload goes: the connection of the settings and the URL made from it.
namespace UploadDestination
{
struct Connection {
    /// 0 FTP, anything else SFTP, as the "Type" setting.
    int type = 0;
    QString server;
    uint port = 0;
    QString directory;
    /// Empty for an anonymous login, which leaves the password out too.
    QString username;
    /// A null password is left out of the URL; an empty one is not.
    QString password;
};

/// The connection of the "ftp" settings, without its password (that lives in the keyring).
Connection fromSettings();

/// A server is set and the port is not 0.
bool isConfigured(const Connection &connection);

/// The URL of @p fileName in the connection's folder: scheme from the type,
/// host, port, the folder and the name joined by one "/", the user name when
/// there is one, with the password when that is not null.
QUrl fileUrl(const Connection &connection, const QString &fileName);

/// The keyring entry of the connection's server and user.
QString entryKey(const Connection &connection);

/// @p text with every spelling of @p url's password taken out, for texts
/// the transfer layer built from the URL (its error strings quote it whole).
QString withoutPassword(const QString &text, const QUrl &url);
}
