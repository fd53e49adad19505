// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

/// The program's settings file in the test's configuration folder.
namespace TestSettings
{
QString configPath();
/// Removes the settings file and makes the settings the defaults again.
void reset();
}
