// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "testdesktop.h"

/**
 * KWin's Wayland session: the screen as KWin composes it, and the windows
 * as KWin's scripts see them (every window, Wayland and Xwayland ones,
 * with KWin's own frame and buffer geometry).
 */
class KWinTestDesktop : public TestDesktop
{
public:
    bool isValid() override;
    QRect rect() override;
    QImage read(const QRect &rect) override;
    bool place(QWidget *window, const QPoint &topLeft) override;
    bool activate(QWidget *window) override;
    QVector<Window> windowsOf(qint64 pid) override;
    std::optional<Window> activeWindow() override;

    /// Every window KWin manages.
    QVector<Window> windows();
    /// Activates the window with KWin's id @p id and waits until it is active.
    bool activate(const QString &id);
    /// Puts the frame of the window with KWin's id @p id at @p topLeft (logical coordinates).
    bool place(const QString &id, const QPoint &topLeft);

private:
    // The KWin window of this process with the widget's title.
    std::optional<Window> own(QWidget *window);
};
