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

    /// Shows the seconds left before a delayed capture in the tool tip; 0
    /// shows the usual text again.
    void showCountdown(int seconds);

public Q_SLOTS:
    /// While a countdown shows, a click asks to call it off instead of
    /// showing the grabber.
    void activate(const QPoint &pos = QPoint()) override;

Q_SIGNALS:
    void countdownCancelRequested();

private:
    bool countingDown = false;
};
