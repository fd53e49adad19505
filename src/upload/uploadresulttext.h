// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QUrl;

/// The texts an upload's result leaves: the clipboard text and the notification's rich text.
namespace UploadResultText
{
/// @p contents with every "%filename" (case-sensitive) replaced by @p fileName.
QString clipboardText(const QString &contents, const QString &fileName);

/// An http:// or https:// text, which the notification shows as a link.
bool isWebLink(const QString &text);

/// "Image uploaded as" the uploaded @p fileName, followed by the clipboard
/// text when there is one: a link for a web address, in italics otherwise;
/// every text escaped.
QString notificationText(const QString &fileName, const QString &clipboardContent);

/// What Copy Link copies of an upload: the clipboard text when there is one,
/// else the address of the uploaded @p file (which holds no password).
QString link(const QString &clipboardContent, const QUrl &file);

/// The error of a failed upload as notification text.
QString errorNotificationText(const QString &message);
}
