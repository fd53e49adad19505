// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "capturecountdown.h"

namespace
{
// Counts a delay down in whole seconds with a single-shot timer that tick() sets again. start()
// fixes a deadline and tick() measures what is left against it, so late timeouts do not add up.
constexpr qint64 second = 1000;
}

CaptureCountdown::CaptureCountdown(QObject *parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &CaptureCountdown::tick);
}

void CaptureCountdown::start(std::chrono::milliseconds delay)
{
    deadline = QDeadlineTimer(delay, Qt::PreciseTimer);
    // Called directly, so the first figure, or finished() for a zero delay, is sent before start()
    // returns.
    tick();
}

void CaptureCountdown::cancel()
{
    timer.stop();
}

bool CaptureCountdown::isRunning() const
{
    return timer.isActive();
}

void CaptureCountdown::tick()
{
    const qint64 left = deadline.remainingTime();
    if (left <= 0) {
        Q_EMIT finished();
        return;
    }
    // Rounds up: 2500 ms left shows 3 and waits 2500 - 2 * 1000 = 500 ms; at 2000 ms it shows 2
    // and waits 1000.
    const qint64 seconds = (left + second - 1) / second;
    Q_EMIT secondsLeftChanged(int(seconds));
    // The next call comes when the shown figure drops by one.
    timer.start(int(left - (seconds - 1) * second));
}
