// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "xdotool.h"

#include <QPoint>
#include <QProcess>
#include <QTest>
#include <QWidget>

// Sends clicks, keys, drags and activation through the xdotool program. The other methods build
// argument lists for run(), which waits up to 5 s for the process to end and keeps the event loop
// going meanwhile, so this process's own windows can react to the input.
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
        // A round takes at most about 5 s for the command and 2 s for the window, so three failing
        // rounds end after some 21 s.
        run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window->winId())});
        if (QTest::qWaitForWindowActive(window, 2000)) {
            return true;
        }
    }
    return false;
}

void Xdotool::drag(const QList<QPoint> &path, const QString &held)
{
    if (path.isEmpty()) {
        return;
    }
    const auto at = [](const QPoint &point) {
        return QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
    };
    // The press first, alone, so that the program sees where the drag begins.
    QStringList press = at(path.first());
    if (!held.isEmpty()) {
        press = QStringList{QStringLiteral("keydown"), held} + press;
    }
    run(press + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i < path.size(); ++i) {
        // Moves run one by one, with events handled in between; a path of 3 points takes 4 runs:
        // press, two moves, release.
        run(at(path.at(i)));
    }
    QStringList release{QStringLiteral("mouseup"), QStringLiteral("1")};
    if (!held.isEmpty()) {
        // The key comes up after the button, so that the release still counts as made with it.
        release += QStringList{QStringLiteral("keyup"), held};
    }
    run(release);
}
