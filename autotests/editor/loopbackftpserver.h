// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

/**
 * An anonymous FTP server on 127.0.0.1 serving one folder, run by the test
 * itself and ended by its process id when the object goes.
 */
class LoopbackFtpServer
{
public:
    LoopbackFtpServer(const QString &root, bool writable, const QString &logFile)
    {
        // Listening on port 0 makes the system pick a free port. The probe must be closed again
        // before the server starts, or the server could not bind to that port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            // The process is then never started, and waitUntilReady() returns false.
            return;
        }
        port = probe.serverPort();
        probe.close();

        QStringList arguments{QStringLiteral("-m"),
                              QStringLiteral("pyftpdlib"),
                              QStringLiteral("-i"),
                              QStringLiteral("127.0.0.1"),
                              QStringLiteral("-p"),
                              QString::number(port),
                              QStringLiteral("-d"),
                              root};
        if (writable) {
            arguments << QStringLiteral("-w");
        }
        process.setStandardOutputFile(logFile);
        // Both streams go to the same file; appending keeps the error stream from truncating what
        // standard output has written.
        process.setStandardErrorFile(logFile, QIODevice::Append);
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
    }

    ~LoopbackFtpServer()
    {
        // Asks the server to end and waits up to 5 seconds, then kills it. Waiting matters because
        // the process object must not be destroyed while its program still runs.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(2000);
            }
        }
    }

    /// Waits until the server answers on its port.
    bool waitUntilReady()
    {
        if (!process.waitForStarted(5000)) {
            return false;
        }
        // A started process is not yet a listening one, as Python has to load the module first.
        // Connections are tried for up to 10 seconds, each with 200 ms to succeed.
        return QTest::qWaitFor(
            [this] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                return socket.waitForConnected(200);
            },
            10000);
    }

    QUrl url() const
    {
        QUrl url;
        url.setScheme(QStringLiteral("ftp"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(port);
        url.setPath(QStringLiteral("/"));
        return url;
    }

private:
    QProcess process;
    quint16 port = 0;
};
