// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "xdotool.h"

#include <QPoint>
#include <QProcess>
#include <QTest>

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
