// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KStatusNotifierItem>

/**
 * The program's tray item. Its activation shows the associated window, the
 * current grabber; its context menu asks to open images, the settings and
 * the shortcut dialog, or to quit, through its signals.
 */
class TrayIcon : public KStatusNotifierItem
{
    Q_OBJECT

public:
    explicit TrayIcon(QObject *parent);

Q_SIGNALS:
    void openRequested();
    void configureRequested();
    void configureShortcutsRequested();
    void quitRequested();
};
