// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "captureshortcut.h"

#include <KGlobalAccel>
#include <KGlobalShortcutInfo>

#include <QAction>
#include <QCoreApplication>

CaptureShortcut CaptureShortcut::of(QAction *action)
{
    CaptureShortcut shortcut;
    shortcut.inForce = KGlobalAccel::self()->shortcut(action).value(0);
    const QKeySequence wanted = KGlobalAccel::self()->defaultShortcut(action).value(0);
    // Whatever key is in force was chosen (or given) rightly; and a missing
    // key that was never wanted is no conflict either.
    if (!shortcut.inForce.isEmpty() || wanted.isEmpty()) {
        return shortcut;
    }
    QString ownComponent = action->property("componentName").toString();
    if (ownComponent.isEmpty()) {
        ownComponent = QCoreApplication::applicationName();
    }
    const QList<KGlobalShortcutInfo> holders = KGlobalAccel::globalShortcutsByKey(wanted);
    for (const KGlobalShortcutInfo &holder : holders) {
        if (holder.componentUniqueName() != ownComponent) {
            shortcut.taken = wanted;
            shortcut.holderComponent = holder.componentFriendlyName();
            shortcut.holderAction = holder.friendlyName();
            break;
        }
    }
    return shortcut;
}
