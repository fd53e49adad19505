// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QJsonValue>
#include <QString>

/**
 * A script run inside KWin (org.kde.kwin.Scripting), for what a test wants
 * to know or change of the windows as KWin itself has them. The script ends
 * with answer(value): the value, as JSON, comes back over the session bus.
 */
namespace KWinScript
{
/// Runs @p source, in which answer(value) is defined, and waits for its answer;
/// undefined when none comes.
QJsonValue run(const QString &source);
}
