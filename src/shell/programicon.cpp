// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "programicon.h"

#include <QIcon>

// Asks the icon theme anew on each call, so the answer can change with the theme.
QString programIconName()
{
    const QString themeIcon = QStringLiteral("ksnapshot");
    return QIcon::hasThemeIcon(themeIcon) ? themeIcon : QStringLiteral("org.kde.vistrel");
}
