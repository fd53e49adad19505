// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QRect>
#include <QString>
#include <QWindow>

#include <list>

/**
 * A window as the user sees it on the screen, for picking it: where it lies
 * with and without its decorations, in device pixels of the desktop picture.
 * Neither rectangle takes a shadow the window draws around itself.
 */
class PickableWindow
{
public:
    /// @p win is the handle the capture backend knows the window by.
    PickableWindow(WId win, const QString &iconName, const QRect &frame, const QRect &client);

    WId win() const;
    QString iconName() const;
    /// The window with the decorations the window manager draws.
    QRect frameRect() const;
    /// The window without them.
    QRect clientRect() const;

private:
    WId handle;
    QString name;
    QRect frame;
    QRect client;
};

/// A list whose element addresses stay valid while it is not rebuilt,
/// bottom of the stacking order first.
using WindowList = std::list<PickableWindow>;
