// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "heaptrimmer.h"

#include <malloc.h>

namespace
{
// Long enough for the editor that a capture opens to be painted first: its
// first paint makes and drops large pictures of its own.
constexpr int trimDelayMs = 500;
}

HeapTrimmer::HeapTrimmer(QObject *parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    timer.setInterval(trimDelayMs);
    connect(&timer, &QTimer::timeout, this, [] {
        malloc_trim(0);
    });
}

void HeapTrimmer::schedule()
{
    timer.start();
}
