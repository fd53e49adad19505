// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "loopbackserver.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>

// Runs a Python script as a child process and learns its port from a file the script writes into a
// temporary folder. The order is start(), then waitUntilReady(), then port(), which gives 0 until
// the file has been read. The destructor stops the process.
LoopbackServer::LoopbackServer() = default;

void LoopbackServer::start(const QString &script, const QStringList &arguments, const QString &logFile)
{
    // Without the folder nothing is started, and waitUntilReady() then returns false.
    if (!state.isValid()) {
        return;
    }
    process.setStandardOutputFile(logFile, QIODevice::Append);
    process.setStandardErrorFile(logFile, QIODevice::Append);
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(VISTREL_TEST_SCRIPTS_DIR "/") + script, QStringLiteral("--port-file"), state.filePath(QStringLiteral("port"))}
                      + arguments);
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

bool LoopbackServer::waitUntilReady()
{
    if (!process.waitForStarted(5000)) {
        return false;
    }
    const QString portFile = state.filePath(QStringLiteral("port"));
    const bool listening = QTest::qWaitFor(
        [&] {
            // A script that has exited will write no port, so this ends the wait early; the check
            // for port 0 below reports the failure.
            if (process.state() != QProcess::Running) {
                return true;
            }
            QFile file(portFile);
            if (!file.open(QIODevice::ReadOnly)) {
                return false;
            }
            // A file that exists but is still empty converts to 0, which keeps the polling going.
            serverPort = quint16(file.readAll().trimmed().toUInt());
            return serverPort != 0;
        },
        15000);
    if (!listening || serverPort == 0) {
        return false;
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, serverPort);
    return socket.waitForConnected(5000);
}

quint16 LoopbackServer::port() const
{
    return serverPort;
}

void LoopbackServer::stop()
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    // The process gets 5 seconds to end by itself before it is killed.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}
