// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QDBusArgument;

/// The subtitle of a status notifier item's "ToolTip" property as D-Bus hands it.
QString toolTipSubTitle(const QDBusArgument &toolTip);

/// The subtitle of the tool tip of the item registered at that service; empty when there is none.
QString trayToolTipSubTitle(const QString &service);
