// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class QWidget;

// Shows the window's title as it stands on X11. Qt appends the application's
// name to every title it gives the window system, which doubles the name in a
// title that already carries it; call this after Qt has set the title (the
// window shown, or its title changed).
void showPlainWindowTitle(QWidget *window);
