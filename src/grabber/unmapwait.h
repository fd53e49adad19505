// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

/**
 * Waits until the X server has taken the program's hidden windows off the
 * screen, so that a grab right after them shows none of them.
 *
 * The server handles a connection's requests in order: once the answer to a
 * query sent after a hide says the window is unmapped, it is. The wait ends
 * after a bound in any case.
 */
class UnmapWait : public QObject
{
    Q_OBJECT

public:
    explicit UnmapWait(QObject *parent = nullptr);

    /// Starts waiting anew; finished() follows once, from the event loop.
    void start();
    /// No finished() for the wait under way.
    void cancel();

    /// Whether the server shows none of the program's hidden windows now.
    static bool hiddenWindowsUnmapped();

Q_SIGNALS:
    void finished();

private:
    void check();

    QTimer timer;
    QElapsedTimer waited;
};
