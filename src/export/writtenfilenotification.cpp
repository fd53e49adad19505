// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "writtenfilenotification.h"

#include "editornotification.h"
#include "pictureclipboard.h"
#include "savelocation.h"

#include <KIO/JobUiDelegateFactory>
#include <KIO/OpenFileManagerWindowJob>
#include <KIO/OpenUrlJob>
#include <KLocalizedString>
#include <KNotification>

#include <QPixmap>
#include <QUrl>

namespace
{
// Builds and sends the desktop notifications for a picture that was saved or uploaded. Both paths
// start from one helper that sets the event, text, timeout and thumbnail, then add addresses,
// buttons and handlers before sendEvent() shows the result. The handlers hold copies of the file
// or link, because a button may be pressed long after the function has returned.
KNotification *make(const QString &event, const QString &text, const QPixmap &picture)
{
    KNotification *notification = EditorNotification::make(event, text, KNotification::CloseOnTimeout);
    notification->setPixmap(EditorNotification::thumbnail(picture));
    return notification;
}
}

namespace WrittenFileNotification
{
void saved(const QUrl &file, const QPixmap &picture)
{
    KNotification *notification = make(QStringLiteral("imagesaved"), SaveLocation::savedNotificationText(file), picture);
    notification->setUrls({file});
    // The order matters: the first label fires action1Activated, the second action2Activated.
    notification->setActions({i18nc("@action:button open the saved picture", "Open"), i18nc("@action:button", "Show in Folder")});
    QObject::connect(notification, &KNotification::action1Activated, [file] {
        auto job = new KIO::OpenUrlJob(file);
        job->setUiDelegate(KIO::createDefaultJobUiDelegate(KJobUiDelegate::AutoHandlingEnabled, nullptr));
        job->start();
    });
    QObject::connect(notification, &KNotification::action2Activated, [file] {
        KIO::highlightInFileManager({file});
    });
    notification->sendEvent();
}

void uploaded(const QString &text, const QString &link, const QPixmap &picture)
{
    KNotification *notification = make(QStringLiteral("uploadok"), text, picture);
    // Strict parsing rejects malformed links, and the scheme test drops relative ones:
    // "pics/a.png" parses as valid but has no scheme. Such a link is not attached, yet the button
    // still copies it.
    const QUrl address(link, QUrl::StrictMode);
    if (address.isValid() && !address.scheme().isEmpty()) {
        notification->setUrls({address});
    }
    notification->setActions({i18nc("@action:button", "Copy Link")});
    QObject::connect(notification, &KNotification::action1Activated, [link] {
        PictureClipboard::copyText(link, i18n("The link is on the clipboard."));
    });
    notification->sendEvent();
}
}
