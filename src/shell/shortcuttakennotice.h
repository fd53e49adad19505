// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>

struct CaptureShortcut;

/**
 * Tells the user, by a notification that offers the shortcuts dialog, that
 * the capture shortcut is held by another program: once for each key and
 * holder, remembered across starts, so that a desktop whose screenshot tool
 * keeps the key does not hear of it at every login.
 */
class ShortcutTakenNotice : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutTakenNotice(QObject *parent);

    /// Tells of @p shortcut when it is taken and not told yet; a conflict
    /// that is gone is forgotten, to be told again should it come back.
    void tell(const CaptureShortcut &shortcut);

Q_SIGNALS:
    void configureShortcutsRequested();
};
