// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KStatusNotifierItem>

/**
 * The program's tray item. Its activation shows the associated window, the
 * current grabber; its context menu opens images, the settings and the
 * shortcut dialog, and quits the program.
 */
class TrayIcon : public KStatusNotifierItem
{
    Q_OBJECT

public:
    explicit TrayIcon(QObject *parent);
};
