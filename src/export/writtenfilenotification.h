// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class QPixmap;
class QString;
class QUrl;

/**
 * The notifications of a picture written: "imagesaved" and "uploadok". Each
 * names the file and carries its address (for the preview a desktop shows),
 * a thumbnail of the picture and buttons that lead to it. They belong to no
 * window: closing the editor leaves them, and their buttons, in place.
 */
namespace WrittenFileNotification
{
/// The picture was saved as @p file; the buttons Open (in the desktop's
/// program for it) and Show in Folder (in the file manager).
void saved(const QUrl &file, const QPixmap &picture);
/// The picture was uploaded: @p text says so; @p link is what the button
/// Copy Link copies, and the address the notification carries when it is one.
void uploaded(const QString &text, const QString &link, const QPixmap &picture);
}
