// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

/**
 * The wait before a delayed capture, told second by second.
 */
class CaptureCountdown : public QObject
{
    Q_OBJECT

public:
    explicit CaptureCountdown(QObject *parent);

    /// Starts counting down anew.
    void start(std::chrono::milliseconds delay);
    /// Stops without finishing.
    void cancel();
    bool isRunning() const;

Q_SIGNALS:
    /// The whole seconds left, rounded up: at the start and at every second.
    void secondsLeftChanged(int seconds);
    /// The time is up.
    void finished();

private:
    void tick();

    QTimer timer;
    QDeadlineTimer deadline;
};
