// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "monitor.h"

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>
#include <optional>

namespace KWayland::Client
{
class PlasmaWindow;
}

/**
 * What KWin tells a Wayland client of its own about the desktop: the
 * monitors (wl_output, xdg_output) and the windows with their stacking
 * order (Plasma's window-management protocol, which KWin offers only to
 * programs whose desktop file lists it in X-KDE-Wayland-Interfaces).
 *
 * The connection is the program's own, also where Qt runs on XWayland; it
 * is read from the event loop and lasts as long as this object: a
 * connection kept without reading its events would fill up with every
 * change on the desktop.
 */
class WaylandDesktop : public QObject
{
    Q_OBJECT

public:
    struct Window {
        QByteArray uuid;
        QString title;
        /// The frame, in the compositor's logical coordinates; of a window
        /// that draws its own decorations, without its shadow.
        QRect geometry;
        bool minimized = false;
        bool onCurrentDesktop = true;
        bool active = false;
        quint32 pid = 0;
        QString appId;
    };

    explicit WaylandDesktop(QObject *parent = nullptr);
    ~WaylandDesktop() override;

    /// Connects to the session's compositor and asks for everything the
    /// first time; later over the same connection, which brings the changes
    /// since. ready() follows once, from the event loop.
    void start();
    /// start(), then waits for ready() in an event loop of its own that
    /// leaves user input for later; true when read.
    bool read();
    QString errorString() const;

    /// Whether the compositor told this program its windows.
    bool hasWindows() const;

    /// In the compositor's order; deviceRect as in a picture of the whole
    /// desktop at the largest scale.
    MonitorList monitors() const;
    /// The scale of a picture of the whole desktop: the largest monitor's.
    qreal desktopScale() const;
    /// The logical rectangle every monitor lies in.
    QRect logicalDesktop() const;

    /// The windows, bottom of the stacking order first.
    QVector<Window> windows() const;
    std::optional<Window> activeWindow() const;

    /// Asks the compositor to activate and raise the window.
    void activate(const QByteArray &uuid);
    /// The window's icon, about @p size pixels square.
    QPixmap icon(const QByteArray &uuid, int size) const;

Q_SIGNALS:
    void ready(bool read);

private:
    struct Connection;

    void dispatch();
    void flush();
    void sync(int stage);
    void synced(int stage);
    void bindGlobals();
    void checkWindows();
    // Whether monitors came or went since they were bound.
    bool outputsChanged() const;
    void finish(const QString &error);
    KWayland::Client::PlasmaWindow *plasmaWindow(const QByteArray &uuid) const;

    std::unique_ptr<Connection> connection;
    // The windows KWayland has had described in full.
    QSet<QByteArray> described;
    // The longest wait for windows the compositor announced but does not describe.
    QTimer windowsBound;
    QString error;
    bool globalsBound = false;
    bool outputsRead = false;
    bool done = false;
};
