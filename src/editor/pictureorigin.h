// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QUrl>

/**
 * Where the editor's picture came from, and so what it is saved as: a
 * capture gets a new name; a picture opened from a file keeps that file's
 * name, suffix and folder.
 */
class PictureOrigin
{
public:
    /// A capture.
    PictureOrigin() = default;
    /// A capture of the window titled @p windowTitle.
    static PictureOrigin capture(const QString &windowTitle);
    /// The picture of the local file at @p path.
    static PictureOrigin file(const QString &path);

    bool isFile() const;
    /// The name the name field proposes: the file's, without its suffix; empty for a capture.
    QString name() const;
    /// The editor's format ("png" or "jpg") of the file's suffix; empty for a
    /// capture or a file of another format.
    QString format() const;
    /// The folder of the file; empty for a capture.
    QUrl folder() const;
    /// The title of the window captured; empty for a file or a capture of no window in particular.
    QString windowTitle() const;

    /// The name to write for what the name field holds: the file's own name
    /// as it is, dots and all; anything else cleaned as ImageFileName::sanitized().
    QString savedName(const QString &typed) const;
    /// The suffix of a file of @p format: the file's own, as it is spelt
    /// (JPG, jpeg), when it is of that format; otherwise the format's.
    QString suffix(const QString &format) const;

private:
    QString baseName;
    QString ownSuffix;
    QUrl ownFolder;
    QString capturedWindow;
};
