// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

/**
 * An X connection of the test's own, apart from Qt's: windows that no toolkit
 * draws into, the bare desktop, and the screen read back as the X server holds
 * it. Coordinates are device pixels.
 */
class PlainXConnection
{
public:
    PlainXConnection();
    ~PlainXConnection();
    PlainXConnection(const PlainXConnection &) = delete;
    PlainXConnection &operator=(const PlainXConnection &) = delete;

    bool isValid() const;

    /// The screen's pixels in rect as the server holds them, with the fourth
    /// byte, which the server leaves undefined, set to 0xff.
    QImage read(const QRect &rect);

    /// Has the server fill the bare desktop with pixel; 0 gives back its default.
    void setRootBackground(quint32 pixel);

    /// A top-level window that the X server itself fills with pixel, its
    /// frame placed by the window manager at geometry's position; 0 when it
    /// is not framed and shown in time.
    xcb_window_t createWindow(const QRect &geometry, quint32 pixel, const QByteArray &title);
    /// A window that, as GTK programs do, draws its own decorations and a
    /// shadow and tells the shadow's widths in _GTK_FRAME_EXTENTS: the
    /// window manager gives it no frame. The server fills the shadow margins
    /// with shadowPixel and the rest, what the user sees as the window, with
    /// pixel.
    xcb_window_t createShadowedWindow(const QRect &geometry, const QMargins &shadow, quint32 shadowPixel, quint32 pixel, const QByteArray &title);
    void destroyWindow(xcb_window_t window);

    /// The window's area on the screen while it is shown, else a null rectangle.
    QRect clientArea(xcb_window_t window);
    /// The area of the frame the window manager put the window in.
    QRect frameArea(xcb_window_t window);

    /// Moves the pointer to @p global as xdotool's mousemove does (a warp of
    /// the pointer: the windows get the motion as from the mouse, with the
    /// buttons held), without starting a process; sent, not waited for.
    void movePointer(const QPoint &global);
    /// Waits until the server has handled every request sent so far.
    void sync();

private:
    xcb_window_t createUnmapped(const QRect &geometry, quint32 pixel, const QByteArray &title);
    xcb_atom_t atom(const char *name);
    // Maps the window and waits until the window manager has framed it.
    bool showFramed(xcb_window_t window);
    xcb_window_t parentOf(xcb_window_t window);

    xcb_connection_t *connection;
    xcb_screen_t *screen = nullptr;
};
