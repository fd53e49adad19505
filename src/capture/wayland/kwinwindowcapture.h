// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "directcapture.h"

#include <QByteArray>

/**
 * One window as KWin draws it alone (ScreenShot2's CaptureWindow), at its
 * monitor's own resolution, with what lies above it left out. KWin draws
 * the shadow of its decoration, and that of a window that draws its own,
 * whatever it is asked: only a client area without KWin's decoration comes
 * without one.
 */
class KWinWindowCapture : public DirectCapture
{
    Q_OBJECT

public:
    KWinWindowCapture(const QByteArray &uuid, bool withDecoration, QObject *parent);

protected:
    void begin() override;

private:
    QByteArray uuid;
    bool withDecoration;
};
