// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QMenu;

// Pops the menu up and clicks its entry of that object name with the mouse;
// false when there is no such entry or the menu did not show.
bool clickMenuEntry(QMenu *menu, const QString &objectName);
