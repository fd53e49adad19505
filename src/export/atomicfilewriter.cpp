// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "atomicfilewriter.h"

#include <KLocalizedString>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : path(path)
{
}

bool AtomicFileWriter::write(const std::function<bool(QIODevice *device)> &writeContents)
{
    error.clear();
    const QFileInfo target(path);
    // Renaming over a pipe or a device would put a plain file in its place.
    if (target.exists() && !target.isFile() && !target.isDir()) {
        return writeDirectly(writeContents);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo folder(target.absolutePath());
        const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
        if (folder.isDir()) {
            error = file.errorString();
        } else if (folder.exists()) {
            error = i18n("%1 is a file, not a folder", folderName);
        } else {
            error = i18n("The folder %1 does not exist", folderName);
        }
        return false;
    }
    if (!writeContents(&file)) {
        file.cancelWriting();
        return false;
    }
    // commit() ignores a failure to write out its buffer (a full disk, say)
    // and would put a short file in place of the old one.
    if (!file.flush()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString AtomicFileWriter::errorString() const
{
    return error;
}

bool AtomicFileWriter::writeDirectly(const std::function<bool(QIODevice *device)> &writeContents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (!writeContents(&file)) {
        return false;
    }
    if (!file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}
