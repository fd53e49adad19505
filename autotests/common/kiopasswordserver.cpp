// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kiopasswordserver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

namespace
{
// The daemon's state is read from this bus name: registered means ready, gone means ended. The
// constructor only starts the process, so call waitUntilReady() before relying on it.
const QString serviceName = QStringLiteral("org.kde.kiod5");
}

KioPasswordServer::KioPasswordServer(const QString &logFile)
{
    // Both streams append to one file, so earlier output stays.
    process.setStandardOutputFile(logFile, QIODevice::Append);
    process.setStandardErrorFile(logFile, QIODevice::Append);
    process.start(QStringLiteral(VISTREL_KIOD_PATH), QStringList());
}

KioPasswordServer::~KioPasswordServer()
{
    if (process.state() != QProcess::NotRunning) {
        // Asked to end first, and killed only after five seconds without an exit.
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    (void)QTest::qWaitFor(
        [] {
            // The name must be free again, or the next object's waitUntilReady() could take the
            // old registration for its own daemon.
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
        },
        5000);
}

bool KioPasswordServer::waitUntilReady()
{
    return process.waitForStarted(5000) && QTest::qWaitFor([] {
               return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
           });
}

QStringList KioPasswordServer::shownWindows() const
{
    // Asked of the X server, as the user's window manager sees them.
    QProcess search;
    // xdotool chains the commands: search finds the process's visible windows, and %@ hands all of
    // them to getwindowname, which prints one title a line.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"),
                  QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"),
                  QString::number(process.processId()),
                  QStringLiteral("getwindowname"),
                  QStringLiteral("%@")});
    search.waitForFinished(10000);
    // No match gives no output and so an empty list. Windows with an empty title are left out too.
    return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
