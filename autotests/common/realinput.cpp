// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "realinput.h"

#include <QProcess>

namespace RealInput
{
// Runs xdotool as a child process. The string is split at every space without regard to quotes, so
// no argument can contain one.
void xdotool(const QString &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments.split(QLatin1Char(' ')));
}

QString at(const QPoint &position)
{
    return QStringLiteral("%1 %2").arg(position.x()).arg(position.y());
}
}
