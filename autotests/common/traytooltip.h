// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QString>

class QDBusArgument;

/// A status notifier item's "ToolTip" property: the title is all a tray of
/// the older XEmbed kind shows.
struct TrayToolTip {
    QString iconName;
    QString title;
    QString subTitle;
};

/// The "ToolTip" property as D-Bus hands it.
TrayToolTip trayToolTip(const QDBusArgument &toolTip);

/// The tool tip of the item registered at that service; empty when there is none.
TrayToolTip trayToolTipOf(const QString &service);

/// The subtitle of a status notifier item's "ToolTip" property as D-Bus hands it.
QString toolTipSubTitle(const QDBusArgument &toolTip);

/// The subtitle of the tool tip of the item registered at that service; empty when there is none.
QString trayToolTipSubTitle(const QString &service);

/// The largest picture of the item's "IconPixmap" property, what a tray shows
/// when the item names no icon of the theme; null when there is none.
QImage trayIconPixmap(const QString &service);
