// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturebackend.h"
#include "waylanddesktop.h"

#include <QByteArray>
#include <QHash>
#include <QSize>

#include <optional>
#include <utility>

/**
 * The desktop of KWin's Wayland session: pictures through KWin's
 * org.kde.KWin.ScreenShot2 on the session bus, monitors and windows from a
 * Wayland connection of the program's own. Both work the same where the
 * program itself runs on XWayland, whose X root shows no Wayland window.
 *
 * Windows are known by handles given here, one per window for the life of
 * the program.
 */
class KWinCaptureBackend : public CaptureBackend
{
public:
    QString unavailableReason() override;
    MonitorList monitors() override;
    DirectCapture *capture(CaptureArea area, QObject *parent) override;
    DirectCapture *captureDesktop(QObject *parent, bool withWindows) override;
    QImage cut(const QPixmap &desktop, const QRect &pixels) override;
    QImage screenPixels(const QRect &pixels) override;
    bool compositorShowsChangesLater() override;
    HiddenWindowWait *hiddenWindowWait(QObject *parent) override;
    WindowList pickableWindows() override;
    DirectCapture *captureWindowAlone(WId window, bool withDecoration, QObject *parent) override;
    bool windowExists(WId window) override;
    void raiseWindow(WId window) override;
    QPixmap windowIcon(WId window, int size) override;

    /// The windows of @p desktop a capture can pick, with this backend's handles.
    WindowList pickable(const WaylandDesktop &desktop);

    /// Whether a capture can pick the window.
    static bool isPickable(const WaylandDesktop::Window &window);
    /// The size of a window without KWin's decoration, as a picture of it
    /// alone tells, when known for the size of its frame now (logical units).
    std::optional<QSize> clientSize(const QByteArray &uuid, const QSize &frame) const;
    void setClientSize(const QByteArray &uuid, const QSize &frame, const QSize &client);

private:
    WId handleOf(const QByteArray &uuid);

    QHash<QByteArray, WId> handles;
    QHash<WId, QByteArray> uuids;
    // Per window: the frame size it was measured at, and what it measured.
    QHash<QByteArray, std::pair<QSize, QSize>> clients;
};
