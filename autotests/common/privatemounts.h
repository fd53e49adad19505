// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

/**
 * Small file systems for the write-failure tests: a read-only one and a full
 * one, mounted in a mount namespace of the test process alone, so nothing is
 * seen outside it and all of it goes when the process ends. Needs the
 * superuser; enter() must run before any thread is started.
 */
namespace PrivateMounts
{
inline bool &available()
{
    static bool value = false;
    return value;
}

inline void enter()
{
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
        return;
    }
    available() = mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

/// A tmpfs of @p kilobytes at @p path holding @p fileName with @p contents.
inline bool mountWithFile(const QString &path, int kilobytes, const QString &fileName, const QByteArray &contents)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) != 0) {
        return false;
    }
    QFile file(path + QLatin1Char('/') + fileName);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

inline bool makeReadOnly(const QString &path)
{
    return mount(nullptr, QFile::encodeName(path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

/// Fills the file system at @p path up to the last byte.
inline bool fill(const QString &path)
{
    QFile filler(path + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) { }
    while (filler.write(block.constData(), 1) == 1) { }
    return true;
}

inline void unmount(const QString &path)
{
    umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}
}
