// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "directcapture.h"

#include "devicepixels.h"

#include <QEventLoop>

#include <utility>

// Holds the outcome of one capture and reports it once. start() calls the subclass's begin(),
// which leads to succeed() or fail(), now or later; both store their data and end in finish(),
// which emits the signal. Windows and monitors have to be set before that, as receivers may read
// them at once.
DirectCapture::DirectCapture(QObject *parent)
    : QObject(parent)
{
}

DirectCapture::~DirectCapture() = default;

void DirectCapture::start()
{
    if (started) {
        return;
    }
    started = true;
    begin();
}

bool DirectCapture::run()
{
    // The connection comes before start(), which may finish at once. A quit() before exec() is
    // lost, so done decides whether to wait at all.
    QEventLoop loop;
    connect(this, &DirectCapture::finished, &loop, &QEventLoop::quit);
    start();
    if (!done) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Success is read from the message, so fail() needs one that is not empty.
    return error.isEmpty();
}

bool DirectCapture::isFinished() const
{
    return done;
}

QImage DirectCapture::picture() const
{
    return grabbed;
}

QImage DirectCapture::takePicture()
{
    return std::exchange(grabbed, QImage());
}

QRect DirectCapture::deviceRect() const
{
    return rect;
}

QPoint DirectCapture::topLeft() const
{
    return DevicePixels::toOverlayRect(rect, ratio).topLeft();
}

qreal DirectCapture::overlayRatio() const
{
    return ratio;
}

QString DirectCapture::errorString() const
{
    return error;
}

WindowList DirectCapture::takeWindows()
{
    return std::exchange(pickable, WindowList());
}

void DirectCapture::setWindows(WindowList windows)
{
    pickable = std::move(windows);
}

MonitorList DirectCapture::monitors() const
{
    return shownMonitors;
}

void DirectCapture::setMonitors(const MonitorList &monitors)
{
    shownMonitors = monitors;
}

void DirectCapture::succeed(QImage picture, const QRect &deviceRect, qreal overlayRatio)
{
    grabbed = std::move(picture);
    rect = deviceRect;
    ratio = overlayRatio;
    finish(true);
}

void DirectCapture::fail(const QString &message)
{
    error = message;
    finish(false);
}

void DirectCapture::finish(bool captured)
{
    if (done) {
        return;
    }
    // Set before the signal, so that a slot sees isFinished() true and a nested call ends above.
    done = true;
    Q_EMIT finished(captured);
}
