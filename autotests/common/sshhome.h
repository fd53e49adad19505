// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QTemporaryDir>

/**
 * A home folder of its own for the SSH library of the processes this test
 * starts (the transfer layer's sftp worker among them).
 *
 * libssh finds known_hosts in the home of the user's passwd entry, not in
 * $HOME: libnss_wrapper, preloaded into the child processes, gives them a
 * passwd entry whose home is this folder. Set it up before the first
 * transfer starts a worker; it stays for the whole test.
 */
class SshHome
{
public:
    SshHome();

    bool isValid() const;
    QString knownHostsPath() const;
    /// Replaces the known hosts with @p lines.
    bool setKnownHosts(const QByteArray &lines);
    QByteArray knownHosts() const;
    /// Makes the key pair at @p privateKey (with its .pub beside it) the
    /// user's own, which the SSH library offers to servers; an empty path removes it.
    bool setClientKey(const QString &privateKey);

private:
    QTemporaryDir folder;
    bool valid = false;
};
