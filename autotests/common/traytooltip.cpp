// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "traytooltip.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

// Gets the subtitle out of a status notifier item's tool tip. trayToolTipSubTitle() fetches the
// property over D-Bus and passes its argument to toolTipSubTitle(), which has to take the fields
// in their order on the wire, as the argument can only be read forwards.
QString toolTipSubTitle(const QDBusArgument &toolTip)
{
    QString iconName;
    QString title;
    QString subTitle;
    toolTip.beginStructure();
    toolTip >> iconName;
    toolTip.beginArray();
    // The icon pictures are not wanted, but each must be read for the title and subtitle to come
    // next.
    while (!toolTip.atEnd()) {
        int width;
        int height;
        QByteArray pixels;
        toolTip.beginStructure();
        toolTip >> width >> height >> pixels;
        toolTip.endStructure();
    }
    toolTip.endArray();
    toolTip >> title >> subTitle;
    toolTip.endStructure();
    return subTitle;
}

QString trayToolTipSubTitle(const QString &service)
{
    QDBusInterface properties(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusReply<QDBusVariant> toolTip = properties.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ToolTip"));
    // Get wraps the value in a variant, hence the two steps of unwrapping.
    return toolTip.isValid() ? toolTipSubTitle(toolTip.value().variant().value<QDBusArgument>()) : QString();
}
