// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringList>

class QPoint;

/// Input through the X server, as a user gives it, with xdotool. The program
/// under test goes on taking its events while xdotool runs.
namespace Xdotool
{
void run(const QStringList &arguments);

/// Moves the pointer to @p global and clicks @p button (1 left, 2 middle, 3 right) there.
void click(const QPoint &global, int button = 1);

/// Presses and releases @p key, an X key name such as "Return".
void key(const QString &key);
}
