// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "loopbacksftpserver.h"

#include <QFile>
#include <QProcess>

// Starts the Python SFTP server with a command line built from the options, and describes its host
// key for clients. The constructor settles the host key's path first and hands it to the script;
// knownHostsLine() later combines the public half of that key with port(). makeKey() removes both
// files of an earlier pair first, because ssh-keygen asks before it overwrites a key.
bool LoopbackSftpServer::makeKey(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pub"));
    return QProcess::execute(
               QStringLiteral("ssh-keygen"),
               {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), QString(), QStringLiteral("-f"), path})
        == 0;
}

LoopbackSftpServer::LoopbackSftpServer(const QString &root, const Options &options, const QString &logFile)
    : hostKey(options.hostKey)
{
    // A key made here lies in the temporary folder and goes with this object.
    if (hostKey.isEmpty()) {
        hostKey = keys.filePath(QStringLiteral("hostkey"));
        makeKey(hostKey);
    }
    start(QStringLiteral("sftpserver.py"), arguments(root, options, hostKey), logFile);
}

QStringList LoopbackSftpServer::arguments(const QString &root, const Options &options, const QString &hostKey)
{
    QStringList list{QStringLiteral("--root"),
                     root,
                     QStringLiteral("--host-key"),
                     hostKey,
                     QStringLiteral("--user"),
                     options.user,
                     QStringLiteral("--password"),
                     options.password};
    // A switch is left out when its option is unset, so a rate of 0 adds no --rate.
    if (!options.authorizedKey.isEmpty()) {
        list << QStringLiteral("--authorized-key") << options.authorizedKey;
    }
    if (options.rate > 0) {
        list << QStringLiteral("--rate") << QString::number(options.rate);
    }
    if (options.dropAfter > 0) {
        list << QStringLiteral("--drop-after") << QString::number(options.dropAfter);
    }
    return list;
}

QString LoopbackSftpServer::hostKeyFile() const
{
    return hostKey;
}

QByteArray LoopbackSftpServer::knownHostsLine() const
{
    // A host key given in the options needs its .pub file beside it, or the line comes back empty.
    QFile publicKey(hostKey + QStringLiteral(".pub"));
    if (!publicKey.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    // The fields are key type, key data and an optional comment, which is dropped.
    const QList<QByteArray> fields = publicKey.readAll().trimmed().split(' ');
    if (fields.size() < 2) {
        return QByteArray();
    }
    return "[127.0.0.1]:" + QByteArray::number(port()) + ' ' + fields.at(0) + ' ' + fields.at(1) + '\n';
}
