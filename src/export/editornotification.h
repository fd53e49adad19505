// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class QPixmap;
class QString;
class QWidget;

/// The desktop notifications of the editor that lead nowhere: "uploaderror".
namespace EditorNotification
{
/// Sends @p event titled "Vistrel" with the rich @p text and a thumbnail of
/// @p picture; the notification removes itself once closed.
void send(QWidget *window, const QString &event, const QString &text, const QPixmap &picture);
/// @p picture small enough for a notification: the full picture would be a
/// message of many megabytes on the bus.
QPixmap thumbnail(const QPixmap &picture);
}
