// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

/**
 * Hands the memory of freed pictures back to the system shortly after they go.
 *
 * A screen-sized picture is just small enough for the C library to take it from
 * the heap rather than map it on its own, and the freed heap is kept: without a
 * trim every capture would leave tens of megabytes resident in the idle program.
 */
class HeapTrimmer : public QObject
{
    Q_OBJECT

public:
    explicit HeapTrimmer(QObject *parent = nullptr);

    /// Trims once the event loop has been idle for a moment; requests in between are merged.
    void schedule();

private:
    QTimer timer;
};
