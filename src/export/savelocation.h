// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QUrl>

/// Where Save writes: the folders of the settings and the file in one.
namespace SaveLocation
{
/// A location from the settings: a URL, or a plain absolute path (any
/// slashes it starts with standing for one).
QUrl urlFromSetting(const QString &text);

/// The file @p name in @p directory, everything else of the URL kept.
QUrl fileInDirectory(const QUrl &directory, const QString &name);

/// @p url as the user reads it, a path for a local file, escaped for rich text.
QString displayText(const QUrl &url);

/// An error text for the "Reason: <b>%1</b>." line of a message box.
QString reasonText(QString reason);

/// The rich text of the message that the picture could not be saved as @p file.
QString unableToSaveText(const QUrl &file, const QString &reason);

/// The rich text of the notification that the picture was saved as @p file.
QString savedNotificationText(const QUrl &file);

/// The folder of the default location setting @p text; an invalid URL with
/// @p problem set (rich text for a message box) when it names none.
QUrl defaultFolder(const QString &text, QString *problem);
}
