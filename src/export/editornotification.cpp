// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "editornotification.h"

#include <KLocalizedString>
#include <KNotification>

#include <QPixmap>

namespace
{
constexpr int notificationPictureSize = 256;
}

namespace EditorNotification
{
void send(QWidget *window, const QString &event, const QString &text, const QPixmap &picture)
{
    auto notification = new KNotification(event, KNotification::CloseOnTimeout);
    notification->setComponentName(QStringLiteral("vistrel"));
    notification->setWidget(window);
    notification->setTitle(i18n("Vistrel"));
    notification->setPixmap(thumbnail(picture));
    notification->setText(text);
    notification->sendEvent();
}

QPixmap thumbnail(const QPixmap &picture)
{
    return picture.width() > notificationPictureSize || picture.height() > notificationPictureSize
        ? picture.scaled(notificationPictureSize, notificationPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
}
}
