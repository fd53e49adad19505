// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "plainxconnection.h"
#include "testdesktop.h"

/// The X server's screen and what its window manager publishes.
class X11TestDesktop : public TestDesktop
{
public:
    bool isValid() override;
    QRect rect() override;
    QImage read(const QRect &rect) override;
    bool place(QWidget *window, const QPoint &topLeft) override;
    bool activate(QWidget *window) override;
    QVector<Window> windowsOf(qint64 pid) override;
    std::optional<Window> activeWindow() override;

private:
    PlainXConnection x;
};
