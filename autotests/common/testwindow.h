// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KWindowInfo>

#include <QWidget>

// A top-level window in one colour, managed by the window manager.
class TestWindow : public QWidget
{
public:
    TestWindow(const QColor &color, const QRect &geometry, const QString &title = QStringLiteral("test window"));

    // Shows the window and waits until the window manager has framed it.
    bool showManaged();
    bool waitForFrame();

    // Raises the window and waits until it is the top-most one and repainted.
    bool raiseOnTop();

    KWindowInfo info() const;

    // In device pixels, as the window system gives them.
    QRect clientRect() const;
    QRect frameRect() const;

    QColor color;

protected:
    void paintEvent(QPaintEvent *) override;
};
