// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwinhiddenwindowwait.h"

// Ends the wait through a zero single-shot timer, so finished comes from the event loop after
// start() has returned, unless cancel() stops it first.
KWinHiddenWindowWait::KWinHiddenWindowWait(QObject *parent)
    : HiddenWindowWait(parent)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &HiddenWindowWait::finished);
}

void KWinHiddenWindowWait::setOwnWidget(const QWidget *)
{
}

void KWinHiddenWindowWait::start()
{
    timer.start(0);
}

void KWinHiddenWindowWait::cancel()
{
    timer.stop();
}
