// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QKeySequence>
#include <QString>

class QAction;

/**
 * The global shortcut of the capture action as the shortcut daemon has it:
 * the key in force, or, when there is none because another component holds
 * the action's default key, that key and its holder.
 */
struct CaptureShortcut {
    QKeySequence inForce;
    QKeySequence taken;
    /// The holder's program and action, as the daemon names them.
    QString holderComponent;
    QString holderAction;

    bool isTaken() const
    {
        return !taken.isEmpty();
    }

    /// Asks the daemon about @p action, which has been registered.
    static CaptureShortcut of(QAction *action);
};
