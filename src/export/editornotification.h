// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KNotification>

class QPixmap;
class QString;
class QWidget;

/// The program's desktop notifications, and those of the editor that lead nowhere: "uploaderror".
namespace EditorNotification
{
/// A notification of @p event titled "Vistrel" with the rich @p text, to be
/// sent by the caller; it removes itself once closed. The notification file
/// comes with the program, so that an uninstalled build sends them too.
KNotification *make(const QString &event, const QString &text, KNotification::NotificationFlags flags, QObject *parent = nullptr);

/// Sends @p event titled "Vistrel" with the rich @p text and a thumbnail of
/// @p picture; the notification removes itself once closed.
void send(QWidget *window, const QString &event, const QString &text, const QPixmap &picture);
/// @p picture small enough for a notification: the full picture would be a
/// message of many megabytes on the bus.
QPixmap thumbnail(const QPixmap &picture);
}
