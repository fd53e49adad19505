// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

/**
 * A test server run from one of the scripts beside this file, on 127.0.0.1
 * at a port the system picks (the script writes it into a file), ended by
 * its process id when the object goes.
 */
class LoopbackServer
{
public:
    LoopbackServer();
    virtual ~LoopbackServer();

    /// Waits until the server listens and answers on its port.
    bool waitUntilReady();
    quint16 port() const;
    /// Ends the server; what it served stays.
    void stop();

protected:
    /// Runs @p script with @p arguments and the port file's option.
    void start(const QString &script, const QStringList &arguments, const QString &logFile);

private:
    QTemporaryDir state;
    QProcess process;
    quint16 serverPort = 0;
};
