// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "xdotoolinput.h"

#include <QProcess>

namespace
{
// Turns each pointer, button and key request into one xdotool process and waits for it to exit, so
// consecutive calls take effect in the order they are made.
void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}
}

bool XdotoolInput::isValid() const
{
    // An unset DISPLAY and an empty one both count as no X server.
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

void XdotoolInput::movePointer(const QPoint &position)
{
    xdotool({QStringLiteral("mousemove"), QString::number(position.x()), QString::number(position.y())});
}

void XdotoolInput::pressButton(int button)
{
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

void XdotoolInput::releaseButton(int button)
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void XdotoolInput::key(const QString &combination)
{
    xdotool({QStringLiteral("key"), combination});
}
