// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPoint>
#include <QString>

#include <memory>

/**
 * The pointer and the keys of the test session, as a user works them:
 * through the X server on X11, through KWin's fake-input protocol in its
 * Wayland session. A test written against this runs under both.
 *
 * Positions are where the window system places windows: device pixels on
 * X11, KWin's logical coordinates on Wayland.
 */
class SessionInput
{
public:
    /// The driver for the session the test runs in.
    static std::unique_ptr<SessionInput> create();
    virtual ~SessionInput();

    virtual bool isValid() const = 0;
    virtual void movePointer(const QPoint &position) = 0;
    /// 1 left, 2 middle, 3 right.
    virtual void pressButton(int button) = 0;
    virtual void releaseButton(int button) = 0;
    /// Presses and releases a combination of keys, named as xdotool names
    /// them ("Escape", "Return", "super+Print", "alt+d").
    virtual void key(const QString &combination) = 0;

    void click(const QPoint &position, int button = 1);
    /// Presses at @p from, moves through the middle to @p to and releases there.
    void drag(const QPoint &from, const QPoint &to);
};
