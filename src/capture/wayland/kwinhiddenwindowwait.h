// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "hiddenwindowwait.h"

#include <QTimer>

/**
 * KWin draws every picture it hands out anew from the windows it shows at
 * that moment: a window the program has hidden is gone from it once KWin
 * has heard of the hide. The wait ends from the event loop, after Qt has
 * sent the hide.
 */
class KWinHiddenWindowWait : public HiddenWindowWait
{
    Q_OBJECT

public:
    explicit KWinHiddenWindowWait(QObject *parent = nullptr);

    void setOwnWidget(const QWidget *widget) override;
    void start() override;
    void cancel() override;

private:
    QTimer timer;
};
