// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Pointer and keys in KWin's Wayland session, through its fake-input
// protocol, for the whole-process benchmarks (xdotool reaches no Wayland
// client). Positions are KWin's logical coordinates.
//
//   waylandinput key COMBINATION            ("Escape", "Return")
//   waylandinput move X Y
//   waylandinput drag X1 Y1 X2 Y2 STEPS INTERVAL_MS [hold]
//                                           presses at X1 Y1, moves in STEPS
//                                           steps to X2 Y2, releases unless hold
//   waylandinput release

#include "waylandfakeinput.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    WaylandFakeInput input;
    if (args.isEmpty() || !input.isValid()) {
        std::fputs("waylandinput: no fake input (run in KWin's Wayland session with its permission checks off)\n", stderr);
        return 1;
    }
    const QString command = args.at(0);
    if (command == QLatin1String("key") && args.size() == 2) {
        input.key(args.at(1));
    } else if (command == QLatin1String("move") && args.size() == 3) {
        input.movePointer(QPoint(args.at(1).toInt(), args.at(2).toInt()));
    } else if (command == QLatin1String("release")) {
        input.releaseButton(1);
    } else if (command == QLatin1String("drag") && args.size() >= 7) {
        const QPoint from(args.at(1).toInt(), args.at(2).toInt());
        const QPoint to(args.at(3).toInt(), args.at(4).toInt());
        const int steps = std::max(1, args.at(5).toInt());
        const int interval = args.at(6).toInt();
        input.movePointer(from);
        input.pressButton(1);
        for (int step = 1; step <= steps; ++step) {
            QThread::msleep(interval);
            input.movePointer(from + (to - from) * step / steps);
        }
        if (args.value(7) != QLatin1String("hold")) {
            input.releaseButton(1);
        }
    } else {
        std::fputs("waylandinput: unknown command\n", stderr);
        return 2;
    }
    return 0;
}
