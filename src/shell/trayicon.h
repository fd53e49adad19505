// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "captureshortcut.h"

class RecentCapturesMenu;

#include <KStatusNotifierItem>

/**
 * The program's tray item. Its activation shows the associated window, the
 * current grabber; its context menu asks to open images, a recent capture,
 * to capture with the overlay, the last region, the full screen or the active
 * window, for the settings and the shortcut dialog, or to quit, through its
 * signals. Its tool tip and menu show the capture shortcut in force.
 */
class TrayIcon : public KStatusNotifierItem
{
    Q_OBJECT

public:
    explicit TrayIcon(QObject *parent);

    /// Shows the seconds left before a delayed capture in the tool tip's
    /// title, which a tray without the status notifier protocol shows alone,
    /// and on the icon; 0 shows the usual icon and texts again.
    void showCountdown(int seconds);
    void showCaptureShortcut(const CaptureShortcut &shortcut);
    /// The global keys in force of the menu entry named @p name.
    void showEntryShortcut(const QString &name, const QKeySequence &keys);

public Q_SLOTS:
    /// While a countdown shows, a click asks to call it off instead of
    /// showing the grabber.
    void activate(const QPoint &pos = QPoint()) override;

Q_SIGNALS:
    void openRequested();
    /// A recent capture saved as @p path was chosen.
    void openFileRequested(const QString &path);
    void captureRequested();
    void captureLastRegionRequested();
    void captureFullScreenRequested();
    void captureActiveWindowRequested();
    void configureRequested();
    void configureShortcutsRequested();
    void quitRequested();
    void countdownCancelRequested();

private:
    void addEntry(const QString &name, const QString &iconName, const QString &text, void (TrayIcon::*requested)());
    QString idleSubTitle() const;

    RecentCapturesMenu *recentCaptures;
    bool countingDown = false;
    CaptureShortcut captureShortcut;
};
