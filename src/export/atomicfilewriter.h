// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <functional>

class QIODevice;

/**
 * Writes a file so that it appears whole or not at all: into a new file
 * beside it that replaces it only once everything is on the disk. On any
 * failure an older file stays as it was and nothing new is left behind.
 *
 * A target that exists but is no plain file (a pipe, a device) cannot be
 * replaced and is written directly.
 */
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);

    /// Opens the file and runs writeContents on it; a false result from
    /// writeContents cancels the file.
    bool write(const std::function<bool(QIODevice *device)> &writeContents);

    /// Why the file itself could not be written; empty when writeContents
    /// refused, which knows its own reason.
    QString errorString() const;

private:
    bool writeDirectly(const std::function<bool(QIODevice *device)> &writeContents);

    QString path;
    QString error;
};
