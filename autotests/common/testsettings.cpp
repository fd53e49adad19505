// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "testsettings.h"

#include "settings.h"

#include <QFile>
#include <QStandardPaths>

namespace TestSettings
{
// Locates the settings file and brings the settings back to defaults: reset() deletes the file
// before the reparse, so read() finds no stored values.
QString configPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vistrelrc");
}

void reset()
{
    QFile::remove(configPath());
    Settings::self()->config()->reparseConfiguration();
    Settings::self()->read();
}
}
