// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPoint>
#include <QString>

/**
 * Input through the X server, as a user gives it, with xdotool: positions
 * are device pixels of the screen.
 */
namespace RealInput
{
/// Runs xdotool with the space-separated arguments and waits for it.
void xdotool(const QString &arguments);

/// A position as xdotool takes it: "x y".
QString at(const QPoint &position);
}
