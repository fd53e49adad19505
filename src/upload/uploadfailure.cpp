// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadfailure.h"

#include <KIO/Global>
#include <KLocalizedString>
#include <KProtocolManager>

#include <QUrl>

namespace
{
constexpr int ftpPort = 21;
constexpr int sftpPort = 22;

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("sftp") ? sftpPort : ftpPort);
}
}

namespace UploadFailure
{
QString serverWords(const QString &errorText, const QUrl &destination)
{
    // The worker names the file it wrote (the name with ".part"), which the user never chose.
    const QString path = destination.path();
    const QString shown = destination.toDisplayString();
    QStringList kept;
    const QStringList lines = errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed == path || trimmed == path + QLatin1String(".part") || trimmed == shown || trimmed == shown + QLatin1String(".part")) {
            continue;
        }
        kept << trimmed;
    }
    return kept.join(QLatin1Char('\n'));
}

Kind classify(int error, const QString &words, bool dataRequested)
{
    switch (error) {
    case KIO::ERR_USER_CANCELED:
    case KIO::ERR_PASSWD_SERVER:
    case KIO::ERR_CANNOT_LOGIN:
    case KIO::ERR_CANNOT_AUTHENTICATE:
        // Without a prompt of the transfer layer's own, a missing or refused
        // password ends the login as one the user declined.
        return Kind::Login;
    case KIO::ERR_CANNOT_CONNECT:
        // The ftp worker names no host when the server took the connection and never greeted.
        return words.isEmpty() ? Kind::NoAnswer : Kind::NoConnection;
    case KIO::ERR_UNKNOWN_HOST:
        return Kind::NoConnection;
    case KIO::ERR_SERVER_TIMEOUT:
        return Kind::NoAnswer;
    case KIO::ERR_CONNECTION_BROKEN:
        return Kind::ConnectionLost;
    case KIO::ERR_WORKER_DIED:
        return dataRequested ? Kind::ConnectionLost : Kind::WorkerDied;
    case KIO::ERR_CANNOT_OPEN_FOR_WRITING:
    case KIO::ERR_WRITE_ACCESS_DENIED:
    case KIO::ERR_ACCESS_DENIED:
    case KIO::ERR_DOES_NOT_EXIST:
        return Kind::WriteRefused;
    case KIO::ERR_CANNOT_WRITE:
        // A write that failed with no answer of the server: the server went.
        if (dataRequested && words.isEmpty()) {
            return Kind::ConnectionLost;
        }
        return dataRequested ? Kind::Other : Kind::WriteRefused;
    case KIO::ERR_WORKER_DEFINED:
        // The sftp worker's own words for what stopped it before the file
        // was opened: the connection (refused, timed out) or the handshake.
        return dataRequested ? Kind::Other : Kind::NoConnection;
    default:
        return Kind::Other;
    }
}

QString message(Kind kind, const QUrl &destination, const QString &errorString)
{
    const QString host = destination.host();
    // Not as a number in the user's locale: "port 2,121" is no port.
    const QString port = QString::number(portOf(destination));
    switch (kind) {
    case Kind::Login:
        return i18n("The server refused the user name or password.");
    case Kind::MissingFolder:
        return i18n("The folder %1 does not exist on the server.", destination.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).path());
    case Kind::WriteRefused:
        return i18n("The server did not accept the file %1.", destination.fileName());
    case Kind::NoConnection:
        return i18n("Could not connect to %1 port %2.", host, port);
    case Kind::NoAnswer:
        return i18np("%2 port %3 took the connection but did not answer in %1 second.",
                     "%2 port %3 took the connection but did not answer in %1 seconds.",
                     KProtocolManager::readTimeout(),
                     host,
                     port);
    case Kind::ConnectionLost:
        return i18n("The connection to %1 port %2 was lost during the upload.", host, port);
    case Kind::WorkerDied:
        return i18n("The connection to %1 port %2 ended unexpectedly.", host, port);
    case Kind::Other:
        break;
    }
    return errorString.trimmed();
}

QString details(Kind kind, const QString &words)
{
    // The worker's words for these name only the protocol and the host.
    return kind == Kind::Other || kind == Kind::Login || kind == Kind::WorkerDied ? QString() : words;
}

bool leftNothing(Kind kind)
{
    switch (kind) {
    case Kind::Login:
    case Kind::WriteRefused:
    case Kind::MissingFolder:
    case Kind::NoConnection:
    case Kind::NoAnswer:
    case Kind::WorkerDied:
        return true;
    default:
        return false;
    }
}
}
