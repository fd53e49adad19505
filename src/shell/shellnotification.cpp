// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shellnotification.h"

#include <KLocalizedString>

namespace ShellNotification
{
KNotification *make(const QString &event, const QString &text, KNotification::NotificationFlags flags, QObject *parent)
{
    auto notification = new KNotification(event, flags, parent);
    notification->setComponentName(QStringLiteral("vistrel"));
    notification->setTitle(i18n("Vistrel"));
    notification->setText(text);
    return notification;
}
}
