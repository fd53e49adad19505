// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "sshhome.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace
{
// Builds a temporary home with passwd and group files that lead to it, then sets the environment
// through which processes started later look the user up there. The constructor does all of this
// and sets valid only if every file was written; the other methods read or replace files under
// home/.ssh.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}
}

SshHome::SshHome()
{
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("home/.ssh"))) {
        return;
    }
    // The entries carry the process's real ids, so that a lookup by number finds this home.
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray gid = QByteArray::number(getgid());
    const QString passwd = folder.filePath(QStringLiteral("passwd"));
    const QString group = folder.filePath(QStringLiteral("group"));
    valid = writeFile(passwd, "vistreltest:x:" + uid + ':' + gid + ":Vistrel test:" + QFile::encodeName(folder.filePath(QStringLiteral("home"))) + ":/bin/sh\n")
        && writeFile(group, "vistreltest:x:" + gid + ":\n") && setKnownHosts(QByteArray());
    // The environment stays untouched after a failure. The loader reads LD_PRELOAD when a program
    // starts, so this running process is not affected.
    if (valid) {
        qputenv("NSS_WRAPPER_PASSWD", QFile::encodeName(passwd));
        qputenv("NSS_WRAPPER_GROUP", QFile::encodeName(group));
        qputenv("LD_PRELOAD", "libnss_wrapper.so");
    }
}

bool SshHome::isValid() const
{
    return valid;
}

QString SshHome::knownHostsPath() const
{
    return folder.filePath(QStringLiteral("home/.ssh/known_hosts"));
}

bool SshHome::setKnownHosts(const QByteArray &lines)
{
    return writeFile(knownHostsPath(), lines);
}

QByteArray SshHome::knownHosts() const
{
    QFile file(knownHostsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SshHome::setClientKey(const QString &privateKey)
{
    const QString own = folder.filePath(QStringLiteral("home/.ssh/id_ed25519"));
    // QFile::copy() does not overwrite, so an earlier pair has to go first.
    QFile::remove(own);
    QFile::remove(own + QStringLiteral(".pub"));
    if (privateKey.isEmpty()) {
        return true;
    }
    // The copy takes over the source's permissions; the private key is then narrowed to its owner.
    return QFile::copy(privateKey, own) && QFile::copy(privateKey + QStringLiteral(".pub"), own + QStringLiteral(".pub"))
        && QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
