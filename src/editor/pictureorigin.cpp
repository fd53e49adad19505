// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pictureorigin.h"

#include "imagefilename.h"

#include <QFileInfo>

// Keeps either a window title or the name, suffix and folder of an opened file, and derives the
// name and suffix to save under from them.
PictureOrigin PictureOrigin::capture(const QString &windowTitle)
{
    PictureOrigin origin;
    origin.capturedWindow = windowTitle;
    return origin;
}

PictureOrigin PictureOrigin::file(const QString &path)
{
    const QFileInfo info(path);
    PictureOrigin origin;
    origin.baseName = info.completeBaseName();
    origin.ownSuffix = info.suffix();
    origin.ownFolder = QUrl::fromLocalFile(info.absolutePath());
    return origin;
}

bool PictureOrigin::isFile() const
{
    return !ownFolder.isEmpty();
}

QString PictureOrigin::name() const
{
    return baseName;
}

QString PictureOrigin::format() const
{
    return ImageFileName::formatOfSuffix(ownSuffix);
}

QUrl PictureOrigin::folder() const
{
    return ownFolder;
}

QString PictureOrigin::windowTitle() const
{
    return capturedWindow;
}

QString PictureOrigin::savedName(const QString &typed) const
{
    // For an opened "shot.v2.png" the untouched name "shot.v2" keeps its dot; typed for a capture
    // it becomes "shot_v2".
    return !baseName.isEmpty() && typed == baseName ? typed : ImageFileName::sanitized(typed);
}

QString PictureOrigin::suffix(const QString &format) const
{
    // An own suffix "JPG" stays "JPG" for the format "jpg" but gives way to "png".
    return !ownSuffix.isEmpty() && ImageFileName::formatOfSuffix(ownSuffix) == format ? ownSuffix : format;
}
