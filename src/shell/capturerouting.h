// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturerequest.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CaptureCountdown;
class DirectCapture;
class QPixmap;
class QPoint;

/**
 * Where every capture request goes: at once, after its delay, or as the end
 * of a delayed one that is waiting. A request for the overlay asks for it;
 * one for an area, or for the last region chosen, is read without the
 * overlay and handed on as a picture.
 */
class CaptureRouting : public QObject
{
    Q_OBJECT

public:
    using OverlayShown = std::function<bool()>;

    /// @p overlayShown tells whether the overlay is on the screen: nothing is read then.
    CaptureRouting(const OverlayShown &overlayShown, QObject *parent);

    void request(const CaptureRequest &request);
    /// Calls off the delayed capture that waits, and says so.
    void cancelCountdown();

Q_SIGNALS:
    /// The whole seconds until a delayed capture; 0 once it is done or called off.
    void secondsLeftChanged(int seconds);
    /// The overlay is wanted.
    void overlayRequested();
    /// A capture without the overlay has read @p picture, whose top-left
    /// corner lay at @p topLeft on the desktop.
    void captured(const QPixmap &picture, const QPoint &topLeft);
    /// The last region was asked for, and no region has been chosen yet.
    void lastRegionMissing();

private:
    void captureNow(const CaptureRequest &request);

    OverlayShown overlayShown;
    CaptureCountdown *countdown;
    CaptureRequest delayedRequest;
    // A capture without the overlay that the window system has not answered yet.
    QPointer<DirectCapture> directCapture;
};
