// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QStringList>

class QPoint;
class QWidget;

/// Input through the X server, as a user gives it, with xdotool. The program
/// under test goes on taking its events while xdotool runs.
namespace Xdotool
{
void run(const QStringList &arguments);

/// Moves the pointer to @p global and clicks @p button (1 left, 2 middle, 3 right) there.
void click(const QPoint &global, int button = 1);

/// Activates @p window as a click on it would, and waits until it is the
/// active window; a window manager that prevents focus stealing activates
/// nothing that follows no input. True once it is active.
bool activate(QWidget *window);

/// Presses and releases @p key, an X key name such as "Return".
void key(const QString &key);

/// Presses the left button at the first point of @p path, moves through the
/// others and releases it at the last, with the key @p held (an X key name
/// such as "shift") held down all the while when one is given.
void drag(const QList<QPoint> &path, const QString &held = QString());
}
