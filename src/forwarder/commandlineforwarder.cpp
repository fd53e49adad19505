// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "commandlineforwarder.h"

#include "forwardedcommandline.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

#include <cstdio>

namespace
{
const QString serviceName = QStringLiteral("org.kde.vistrel");
const QString objectPath = QStringLiteral("/org/kde/vistrel");
const QString interfaceName = QStringLiteral("org.kde.KDBusService");
// An instance answers as soon as it has taken the command line, before it
// carries it out: no question on the screen holds the answer up.
constexpr int replyTimeoutMs = 25 * 1000;
}

CommandLineForwarder::CommandLineForwarder(const QStringList &arguments, const QString &workingDirectory)
    : arguments(arguments)
    , workingDirectory(workingDirectory)
{
}

std::optional<int> CommandLineForwarder::forward() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("CommandLine"));
    // The program is started here, in this process, when none runs.
    call.setAutoStartService(false);
    QVariantMap platformData;
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty()) {
        platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(startupId));
    }
    const QByteArray activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!activationToken.isEmpty()) {
        platformData.insert(QStringLiteral("activation-token"), QString::fromUtf8(activationToken));
    }
    call << arguments << workingDirectory << platformData;

    const QDBusMessage reply = bus.call(call, QDBus::Block, replyTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
        const int status = reply.arguments().constFirst().toInt();
        if (status == ForwardedCommandLine::answerInStartingProcess) {
            return std::nullopt;
        }
        return status;
    }
    // The instance may have carried the command line out: starting the
    // program here would do it twice.
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == QDBusError::errorString(QDBusError::NoReply)) {
        std::fprintf(stderr, "vistrel: the running instance did not answer: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    // No instance, or one that cannot take command lines: the program starts
    // here and finds out for itself.
    return std::nullopt;
}
