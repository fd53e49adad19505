// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "sessioninput.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class QWidget;

/**
 * The test session's desktop as the user sees it, on X11 (the X server and
 * its window manager) or in KWin's Wayland session (KWin's screenshot
 * interface and scripts) alike, so that a test is written once: the screen
 * read back, the monitors, the windows, and the pointer and keys.
 *
 * Pictures and their rectangles are in device pixels of the whole desktop.
 */
class TestDesktop
{
public:
    struct Monitor {
        /// Where the window system places it: where the pointer goes to be on it.
        QRect geometry;
        /// Its part of a picture of the whole desktop.
        QRect deviceRect;
    };

    struct Window {
        QString id;
        QString caption;
        qint64 pid = 0;
        /// With and without the decorations the window manager draws, device pixels.
        QRect frame;
        QRect client;
        bool active = false;
    };

    /// The desktop of the session the test runs in.
    static std::unique_ptr<TestDesktop> create();
    /// Whether the test runs in a Wayland session.
    static bool isWaylandSession();
    virtual ~TestDesktop();

    virtual bool isValid() = 0;
    virtual QRect rect() = 0;
    /// What the screen shows in @p rect now, opaque.
    virtual QImage read(const QRect &rect) = 0;
    /// The monitors, as this process's screens tell them.
    QVector<Monitor> monitors() const;

    /// Puts a shown top-level window of this process with its frame's
    /// top-left corner at @p topLeft (window placement coordinates).
    virtual bool place(QWidget *window, const QPoint &topLeft) = 0;
    /// Activates a window of this process as a click on it would, and waits
    /// until it is the active window.
    virtual bool activate(QWidget *window) = 0;
    /// The shown top-level windows of process @p pid, in no order.
    virtual QVector<Window> windowsOf(qint64 pid) = 0;
    virtual std::optional<Window> activeWindow() = 0;

    SessionInput &input();

private:
    std::unique_ptr<SessionInput> sessionInput;
};
