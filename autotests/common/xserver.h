// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QVector>

#include <xcb/xcb.h>

/// What the X server shows, through a connection of the test's own, apart from Qt's.
class XServer
{
public:
    XServer();
    ~XServer();

    bool isValid() const;
    QRect rootRect() const;

    /// The screen's pixels in rect as the server holds them, alpha byte set.
    QImage read(const QRect &rect);
    /// The same once rect has stopped changing, as after a compositing
    /// window manager's last frame of a change.
    QImage readStill(const QRect &rect);

    xcb_window_t activeWindow();
    /// The window's frame or client area on the screen, as the window manager publishes them.
    QRect windowRect(xcb_window_t window, bool withFrame);
    /// The values of a property of 32-bit items (CARDINAL, WINDOW, ...); empty when it is not set.
    QVector<quint32> property(xcb_window_t window, const char *name);
    /// The window the window manager manages for the process pid, or 0.
    xcb_window_t clientOf(qint64 pid);

private:
    xcb_connection_t *connection;
    xcb_screen_t *screen = nullptr;
};
