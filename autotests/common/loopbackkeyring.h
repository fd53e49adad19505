// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

/**
 * A real Secret Service (gnome-keyring) on the test session's bus, with its
 * keyrings in a folder of its own, unlocked; ended by its process id when the
 * object goes. A locked one has no keyring to store into until the user
 * creates one, and no prompt to create it answers: what a user who cancels
 * the daemon's "create a default keyring" prompt gets.
 */
class LoopbackKeyring
{
public:
    static constexpr const char *serviceName = "org.freedesktop.secrets";

    enum class State { Unlocked, Locked };

    explicit LoopbackKeyring(const QString &logFile, State state = State::Unlocked)
    {
        if (!folder.isValid()) {
            return;
        }
        QDir(folder.path()).mkpath(QStringLiteral("data"));
        QDir(folder.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(logFile);
        process.setStandardErrorFile(logFile, QIODevice::Append);
        if (state == State::Locked) {
            process.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")});
            process.waitForStarted(5000);
            process.closeWriteChannel();
            return;
        }
        process.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (process.waitForStarted(5000)) {
            // The password of the keyring it creates, on standard input.
            process.write("vistrel-test-keyring");
            process.closeWriteChannel();
        }
    }

    ~LoopbackKeyring()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(2000);
            }
        }
        // The next keyring may register the same name.
        (void)QTest::qWaitFor(
            [] {
                return !isRunning();
            },
            5000);
    }

    /// Waits until the service answers on the bus.
    bool waitUntilReady()
    {
        return process.state() == QProcess::Running && QTest::qWaitFor(isRunning, 10000);
    }

    static bool isRunning()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(serviceName));
    }

    /// The secret stored under the attributes QtKeychain gives its items, read by another client.
    static QString lookup(const QString &service, const QString &key)
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"), service, QStringLiteral("user"), key});
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    static void clear(const QString &service, const QString &key)
    {
        QProcess::execute(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("server"), service, QStringLiteral("user"), key});
    }

    /// Removes every secret of @p service.
    static void clearAll(const QString &service)
    {
        QProcess::execute(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("server"), service});
    }

    /// Stores a secret as QtKeychain would, through another client.
    static bool store(const QString &service, const QString &key, const QString &secret)
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("store"),
                    QStringLiteral("--label=") + key + QLatin1Char('@') + service,
                    QStringLiteral("server"),
                    service,
                    QStringLiteral("user"),
                    key,
                    QStringLiteral("type"),
                    QStringLiteral("plaintext")});
        tool.waitForStarted(5000);
        tool.write(secret.toUtf8());
        tool.closeWriteChannel();
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

private:
    QTemporaryDir folder;
    QProcess process;
};
