// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shellnotification.h"

#include "editornotification.h"

namespace ShellNotification
{
// Passes its arguments unchanged to EditorNotification::make(), which alone decides how the
// shell's notifications are built.
KNotification *make(const QString &event, const QString &text, KNotification::NotificationFlags flags, QObject *parent)
{
    return EditorNotification::make(event, text, flags, parent);
}
}
