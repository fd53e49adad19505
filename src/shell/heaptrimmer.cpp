// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "heaptrimmer.h"

#include <malloc.h>

namespace
{
// Long enough for a window that was just shown to be painted first.
constexpr int trimDelayMs = 200;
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
