// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "dragoutfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

// Keeps one temporary folder for the whole process as a direct child of the application object,
// which doubles as its registry: a lookup finds the existing child or makes it, so the application
// object must exist first. Each write then takes a new numbered subfolder.
DragOutFolder *DragOutFolder::instance()
{
    auto folder = qApp->findChild<DragOutFolder *>(QString(), Qt::FindDirectChildrenOnly);
    return folder ? folder : new DragOutFolder(qApp);
}

DragOutFolder::DragOutFolder(QObject *parent)
    : QObject(parent)
    , folder(QDir::tempPath() + QStringLiteral("/vistrel-drag-XXXXXX"))
{
}

DragOutFolder::~DragOutFolder() = default;

QString DragOutFolder::path() const
{
    return folder.path();
}

QString DragOutFolder::write(const QByteArray &contents, const QString &fileName, QString *error)
{
    if (!folder.isValid()) {
        *error = folder.errorString();
        return QString();
    }
    // Counted up before use, so a failed write still uses up its number.
    const QString subfolder = QString::number(++written);
    if (!QDir(folder.path()).mkdir(subfolder)) {
        *error = QStringLiteral("cannot make %1 in %2").arg(subfolder, folder.path());
        return QString();
    }
    QSaveFile file(folder.filePath(subfolder + QLatin1Char('/') + fileName));
    // A short write is a failure too; without commit() the file never appears under its name.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        *error = file.errorString();
        return QString();
    }
    return file.fileName();
}
