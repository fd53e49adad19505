// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

/// The icon name of the windows and the tray item: the theme's "ksnapshot"
/// where the icon theme has it, otherwise the program's own installed icon.
QString programIconName();
