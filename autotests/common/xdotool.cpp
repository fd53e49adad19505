// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "xdotool.h"

#include <QPoint>
#include <QProcess>
#include <QTest>
#include <QWidget>

void Xdotool::run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    (void)QTest::qWaitFor(
        [&process] {
            return process.state() == QProcess::NotRunning;
        },
        5000);
}

void Xdotool::click(const QPoint &global, int button)
{
    run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"), QString::number(button)});
}

void Xdotool::key(const QString &key)
{
    run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

bool Xdotool::activate(QWidget *window)
{
    // A request the window manager takes while it is still busy with the window can be lost.
    for (int attempt = 0; attempt < 3; ++attempt) {
        run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window->winId())});
        if (QTest::qWaitForWindowActive(window, 2000)) {
            return true;
        }
    }
    return false;
}
