// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QMenu>

/**
 * The tray menu's list of the recent captures: each file saved or uploaded
 * by its name and a thumbnail, newest first. A saved one opens in the
 * editor; an uploaded one copies its link again. It is read anew each time
 * a menu that holds it is about to show, so a file deleted since is gone.
 */
class RecentCapturesMenu : public QMenu
{
    Q_OBJECT

public:
    explicit RecentCapturesMenu(QWidget *parent = nullptr);

    /// Reads the list again, and disables the menu while it is empty.
    void refresh();

Q_SIGNALS:
    void openRequested(const QString &path);
};
