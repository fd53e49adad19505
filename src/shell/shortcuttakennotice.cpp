// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shortcuttakennotice.h"

#include "captureshortcut.h"
#include "shellnotification.h"

#include <KConfigGroup>
#include <KLocalizedString>
#include <KSharedConfig>

namespace
{
// Compares the present shortcut conflict with the one stored in the state config, and notifies
// only when they differ. Only the latest conflict is stored: if holder A gives way to B and later
// returns, A is told again.
const QString toldKey = QStringLiteral("TakenCaptureShortcutTold");
}

ShortcutTakenNotice::ShortcutTakenNotice(QObject *parent)
    : QObject(parent)
{
}

void ShortcutTakenNotice::tell(const CaptureShortcut &shortcut)
{
    KConfigGroup state = KSharedConfig::openStateConfig()->group(QStringLiteral("Shortcuts"));
    if (!shortcut.isTaken()) {
        // Without a stored conflict nothing is written, which spares the state file a sync.
        if (state.hasKey(toldKey)) {
            state.deleteEntry(toldKey);
            state.sync();
        }
        return;
    }
    const QString key = shortcut.taken.toString(QKeySequence::NativeText);
    const QStringList conflict{key, shortcut.holderComponent, shortcut.holderAction};
    // A missing entry reads as an empty list, which never equals these three strings, so a first
    // conflict is told.
    if (state.readEntry(toldKey, QStringList()) == conflict) {
        return;
    }
    // Stored before the notification is sent: the conflict counts as told even if nobody reads it.
    state.writeEntry(toldKey, conflict);
    state.sync();

    // Persistent: the user may want the dialog it offers long after it came.
    KNotification *notification =
        ShellNotification::make(QStringLiteral("shortcuttaken"),
                                i18n("%1 does not start a capture: %2 uses it for “%3”. Choose another capture shortcut, or free %1 in the settings of %2.",
                                     key.toHtmlEscaped(),
                                     shortcut.holderComponent.toHtmlEscaped(),
                                     shortcut.holderAction.toHtmlEscaped()),
                                KNotification::Persistent,
                                this);
    notification->setActions({i18nc("@action:button", "Configure Shortcuts…")});
    // action1Activated belongs to the first, and here only, action in the list above.
    connect(notification, &KNotification::action1Activated, this, &ShortcutTakenNotice::configureShortcutsRequested);
    notification->sendEvent();
}
