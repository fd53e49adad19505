// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KNotification>

/// The desktop notifications of the application shell: "shortcuttaken", "capturecancelled", "nolastregion".
namespace ShellNotification
{
/// A notification of @p event titled "Vistrel" with the rich @p text, to be
/// sent by the caller; it removes itself once closed.
KNotification *make(const QString &event, const QString &text, KNotification::NotificationFlags flags, QObject *parent);
}
