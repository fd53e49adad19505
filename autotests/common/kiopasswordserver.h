// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QProcess>
#include <QStringList>

/**
 * The desktop's KIO daemon (kiod5) on the test session's bus, whose password
 * server shows the transfer layer's own login dialogs, as on a Plasma
 * desktop; ended by its process id when the object goes.
 */
class KioPasswordServer
{
public:
    explicit KioPasswordServer(const QString &logFile);
    ~KioPasswordServer();

    /// Waits until the daemon answers on the bus.
    bool waitUntilReady();
    /// The titles of the daemon's windows on the screen now.
    QStringList shownWindows() const;

private:
    QProcess process;
};
