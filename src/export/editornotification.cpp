// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "editornotification.h"

#include <KLocalizedString>

#include <QPixmap>

namespace
{
// The longest side, in pixels.
constexpr int notificationPictureSize = 256;
}

// Stands outside the namespaces because Q_INIT_RESOURCE does not work inside one.
static void initNotificationResources()
{
    // The resource lives in a static library: make sure it is linked in.
    Q_INIT_RESOURCE(notifications);
}

namespace EditorNotification
{
KNotification *make(const QString &event, const QString &text, KNotification::NotificationFlags flags, QObject *parent)
{
    initNotificationResources();
    auto notification = new KNotification(event, flags, parent);
    // The component name selects the notification file in which the event is looked up.
    notification->setComponentName(QStringLiteral("vistrel"));
    notification->setTitle(i18n("Vistrel"));
    notification->setText(text);
    return notification;
}

void send(QWidget *window, const QString &event, const QString &text, const QPixmap &picture)
{
    // Without a parent, the notification's own deletion after closing is what frees it.
    KNotification *notification = make(event, text, KNotification::CloseOnTimeout);
    notification->setWidget(window);
    notification->setPixmap(thumbnail(picture));
    notification->sendEvent();
}

QPixmap thumbnail(const QPixmap &picture)
{
    // Only ever shrinks: 1024 by 512 becomes 256 by 128, while 200 by 100 passes through unscaled.
    return picture.width() > notificationPictureSize || picture.height() > notificationPictureSize
        ? picture.scaled(notificationPictureSize, notificationPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
}
}
