// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recentcapturesmenu.h"

#include "pictureclipboard.h"
#include "recentcaptures.h"

#include <KLocalizedString>

#include <QIcon>
#include <QPixmap>

// Builds the menu from the list that RecentCaptures holds. refresh() empties it and adds one entry
// for each capture, and runs both here and on aboutToShow. The first call matters because an empty
// list disables the menu's own entry, and a disabled submenu cannot be opened to refresh itself.
RecentCapturesMenu::RecentCapturesMenu(QWidget *parent)
    : QMenu(i18nc("@title:menu", "Recent Captures"), parent)
{
    setObjectName(QStringLiteral("recent-captures"));
    setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent")));
    connect(this, &QMenu::aboutToShow, this, &RecentCapturesMenu::refresh);
    refresh();
}

void RecentCapturesMenu::refresh()
{
    // Deletes the old entries the menu owns, and their connections with them.
    clear();
    const QList<RecentCapture> captures = RecentCaptures::self()->entries();
    for (const RecentCapture &capture : captures) {
        const QIcon thumbnail(QPixmap::fromImage(capture.thumbnail));
        QAction *entry = nullptr;
        if (capture.kind == RecentCapture::Kind::Uploaded) {
            entry = addAction(thumbnail, i18nc("@action:inmenu an uploaded file; choosing it copies its link", "%1 (Copy Link)", capture.name()));
            entry->setToolTip(capture.link);
            // The lambda takes a copy: the list is local and gone by the time the entry is
            // clicked.
            const QString link = capture.link;
            connect(entry, &QAction::triggered, this, [link] {
                PictureClipboard::copyText(link, i18n("The link is on the clipboard."));
            });
        } else {
            entry = addAction(thumbnail, capture.name());
            entry->setToolTip(capture.file.toDisplayString(QUrl::PreferLocalFile));
            const QString path = capture.file.toLocalFile();
            connect(entry, &QAction::triggered, this, [this, path] {
                Q_EMIT openRequested(path);
            });
        }
    }
    // Set either way, so the entry comes back once there is a capture.
    menuAction()->setEnabled(!captures.isEmpty());
}
