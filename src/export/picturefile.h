// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QUrl;
class QWidget;

/// A picture written as a file without the editor: a capture into a file, a capture saved from the overlay.
namespace PictureFile
{
/// Writes @p picture in @p format ("png", "jpeg") as @p file: a local file
/// appears whole or not at all, an older one stays as it was on failure; a
/// remote transfer's questions go to @p jobWindow. False with @p error.
bool write(const QImage &picture, const QUrl &file, const QByteArray &format, QWidget *jobWindow, QString *error);

/// Whether something is at @p file (asked of the server for a remote one).
bool exists(const QUrl &file, QWidget *jobWindow);
}
