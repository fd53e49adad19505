// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class QWidget;

/**
 * A Wayland window cannot ask to stay above the others: KWin is asked
 * instead, through a script that sets its "keep above" on the window.
 */
namespace KWinKeepAbove
{
/// Asks KWin to keep the shown window @p window above the others; its
/// title tells it apart from the program's other windows.
void keepAbove(QWidget *window);
}
