// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "x11testdesktop.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

// Answers the tests' questions about the X screen, its windows and the active one, with xdotool
// run as a process to activate windows, search them by process id and read their titles. Window
// ids travel as decimal text in the Window records.
bool X11TestDesktop::isValid()
{
    return x.isValid();
}

QRect X11TestDesktop::rect()
{
    return x.rootRect();
}

QImage X11TestDesktop::read(const QRect &rect)
{
    return x.read(rect);
}

// Moves nothing itself: the point goes unused, and the result tells just whether the window is
// visible.
bool X11TestDesktop::place(QWidget *window, const QPoint &)
{
    // Qt asks the window manager for the place the window was moved to.
    return window->isVisible();
}

bool X11TestDesktop::activate(QWidget *window)
{
    const auto id = xcb_window_t(window->winId());
    // The command's exit code is ignored; the poll below decides whether activation worked.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id)});
    // The window manager's frame is the active window's top-level.
    const bool active = QTest::qWaitFor([&] {
        return x.activeWindow() == id;
    });
    QTest::qWait(100);
    return active;
}

QVector<TestDesktop::Window> X11TestDesktop::windowsOf(qint64 pid)
{
    QProcess search;
    // With --all a window must match both the process id and the pattern, where one would do by
    // default.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"),
                  QStringLiteral("--all"),
                  QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"),
                  QString::number(pid),
                  QStringLiteral(".")});
    search.waitForFinished();
    const xcb_window_t active = x.activeWindow();
    QVector<Window> windows;
    const QList<QByteArray> lines = search.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const auto id = xcb_window_t(line.trimmed().toULong());
        // The output ends in a newline, so the last piece is empty and parses to 0, which is no
        // window id.
        if (!id) {
            continue;
        }
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(id)});
        name.waitForFinished();
        windows.append({QString::number(id),
                        QString::fromUtf8(name.readAllStandardOutput()).trimmed(),
                        pid,
                        x.windowRect(id, true),
                        x.windowRect(id, false),
                        id == active});
    }
    return windows;
}

std::optional<TestDesktop::Window> X11TestDesktop::activeWindow()
{
    const xcb_window_t active = x.activeWindow();
    if (!active) {
        return std::nullopt;
    }
    // The title stays empty and the process id 0, unlike in windowsOf().
    return Window{QString::number(active), QString(), 0, x.windowRect(active, true), x.windowRect(active, false), true};
}
