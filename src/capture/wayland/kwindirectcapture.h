// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturearea.h"
#include "directcapture.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class KWinCaptureBackend;
class KWinScreenshot;
class WaylandDesktop;

/**
 * A picture from KWin in its Wayland session, at the monitors' own
 * resolution: an area, or the whole desktop for the overlay.
 *
 * A window is cut from the screen as the user sees it, as on X11, rather
 * than drawn alone: KWin's picture of a window alone holds its shadow (also
 * when asked without) and nothing that lies above it. Its rectangle comes
 * from Plasma's window-management protocol, which tells the frame; the
 * client area is the frame less KWin's decoration, whose size a picture of
 * the window without it tells (KWin draws the same border on the left, the
 * right and the bottom, the title bar above).
 */
class KWinDirectCapture : public DirectCapture
{
    Q_OBJECT

public:
    /// An area; without one, the whole desktop for the overlay, with the
    /// windows it can pick when @p withWindows.
    KWinDirectCapture(KWinCaptureBackend *backend, std::optional<CaptureArea> area, bool withWindows, QObject *parent);
    ~KWinDirectCapture() override;

    /// The client area of a window with @p frame (logical coordinates) whose
    /// picture without decoration is @p clientPixels large at @p scale.
    static QRect clientRect(const QRect &frame, const QSize &clientPixels, qreal scale);

protected:
    void begin() override;

private:
    using Done = std::function<void(KWinScreenshot *)>;
    void ask(const QString &method, const QVariantList &arguments, const QVariantMap &options, bool pixels, const Done &done);
    void readDesktop(const std::function<void()> &done);
    void captureWorkspace();
    void captureActiveScreen();
    void captureActiveWindow(bool withFrame);
    void captureLogicalRect(const QRect &rect);
    // Asks for the size of each pickable window without KWin's decoration
    // that the backend does not know yet.
    void measureClients();
    // Once the picture and, where wanted, the desktop are both read.
    void finishWhenRead();

    KWinCaptureBackend *backend;
    std::optional<CaptureArea> area;
    bool withWindows;
    WaylandDesktop *desktop = nullptr;
    bool desktopRead = false;
    int clientsUnmeasured = 0;
    std::optional<QImage> picture;
    QVariantMap results;
};
