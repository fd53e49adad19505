// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploaddestination.h"

#include "settings.h"
#include "uploadpasswordstore.h"

namespace UploadDestination
{
// The password stays at its null default here, so fileUrl() builds a URL without one until the
// caller has filled it in.
Connection fromSettings()
{
    Connection connection;
    connection.type = Settings::type();
    connection.server = Settings::server();
    connection.port = Settings::port();
    connection.directory = Settings::directory();
    connection.username = Settings::username();
    return connection;
}

bool isConfigured(const Connection &connection)
{
    return !connection.server.isEmpty() && connection.port != 0;
}

QUrl fileUrl(const Connection &connection, const QString &fileName)
{
    QUrl url;
    url.setScheme(connection.type == 0 ? QStringLiteral("ftp") : QStringLiteral("sftp"));
    url.setHost(connection.server);
    url.setPort(int(connection.port));
    // An empty folder ends up as "/" after the first step, which the second then leaves alone;
    // "shots" becomes "/shots/". With the name "a.png" the two give "/a.png" and "/shots/a.png".
    QString path = connection.directory;
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    url.setPath(path + fileName);
    // The user name even without a password: a login by key or a prompt needs it.
    if (!connection.username.isEmpty()) {
        url.setUserName(connection.username);
        if (!connection.password.isNull()) {
            url.setPassword(connection.password);
        }
    }
    return url;
}

QString entryKey(const Connection &connection)
{
    // The folder takes no part in the key, so changing it keeps the stored password, while a
    // change of type, user, host or port leads to another entry.
    return UploadPasswordStore::entryKey(connection.type != 0, connection.username, connection.server, connection.port);
}

QString withoutPassword(const QString &text, const QUrl &url)
{
    // With an empty password the last loop would search for ":@" and cut colons that belong to the
    // text.
    if (url.password().isEmpty()) {
        return text;
    }
    QString cleaned = text;
    const QString shown = url.toDisplayString();
    for (const QUrl::FormattingOptions format : {QUrl::FormattingOptions(QUrl::PrettyDecoded), QUrl::FormattingOptions(QUrl::FullyEncoded)}) {
        cleaned.replace(url.toString(format), shown);
        cleaned.replace(url.adjusted(QUrl::RemoveFilename).toString(format), url.adjusted(QUrl::RemoveFilename).toDisplayString());
    }
    // Whatever spelling of the user part is left over.
    for (const QString &password : {url.password(QUrl::FullyDecoded), url.password(QUrl::FullyEncoded), url.password(QUrl::PrettyDecoded)}) {
        // The colon and the "@" are part of the search, so a password that is also a common word,
        // such as "ftp", does not blank that word elsewhere in the message.
        cleaned.replace(QLatin1Char(':') + password + QLatin1Char('@'), QStringLiteral("@"));
    }
    return cleaned;
}
}
