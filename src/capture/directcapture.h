// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "monitor.h"
#include "pickablewindow.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

/**
 * One picture of the desktop as it is now, asked of the window system: an
 * area for a capture without the overlay, or the whole desktop for the
 * overlay. The capture backend makes it; it reports once through finished().
 *
 * Everything is in device pixels, the window system's own.
 */
class DirectCapture : public QObject
{
    Q_OBJECT

public:
    ~DirectCapture() override;

    /// Asks for the picture; finished() follows once, on some window systems
    /// before this returns.
    void start();
    /// start(), then waits for finished() in an event loop of its own, for a
    /// process that has nothing else to do meanwhile; true when captured.
    bool run();

    bool isFinished() const;
    /// The captured pixels. An area's picture is opaque at a device pixel
    /// ratio of 1; the whole desktop for the overlay is at the desktop's ratio,
    /// as the backend reads it (see CaptureBackend::cut()).
    QImage picture() const;
    /// The picture, handed over without a copy.
    QImage takePicture();
    /// Where the picture lies on the desktop.
    QRect deviceRect() const;
    /// The picture's top-left corner in the overlay's coordinates, as the grabber hands it on.
    QPoint topLeft() const;
    /// Device pixels per overlay pixel where the picture lies.
    qreal overlayRatio() const;
    QString errorString() const;
    /// Of the whole desktop for the overlay: the windows it can pick, as
    /// they were when the picture was taken.
    WindowList takeWindows();
    /// The monitors as they were when the picture was taken, where the
    /// backend read them with it; empty otherwise.
    MonitorList monitors() const;

Q_SIGNALS:
    void finished(bool captured);

protected:
    explicit DirectCapture(QObject *parent);

    virtual void begin() = 0;
    /// @p overlayRatio: device pixels per overlay pixel where the picture lies.
    void succeed(QImage picture, const QRect &deviceRect, qreal overlayRatio);
    void fail(const QString &error);
    void setWindows(WindowList windows);
    void setMonitors(const MonitorList &monitors);

private:
    void finish(bool captured);

    QImage grabbed;
    WindowList pickable;
    MonitorList shownMonitors;
    QRect rect;
    qreal ratio = 1.0;
    QString error;
    bool started = false;
    bool done = false;
};
