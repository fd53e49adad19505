// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwinkeepabove.h"

#include "pin_debug.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

namespace
{
const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
// Long enough for KWin to have run it.
constexpr int unloadDelayMs = 5000;

QDBusMessage scriptingCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kwinService, scriptingPath, scriptingInterface, method);
    message.setArguments(arguments);
    return message;
}

// Turns a text into a quoted script literal with its special characters escaped. A JSON document
// holds an array or an object, so the text is wrapped in an array, and the brackets of ["Pin"] are
// cut off to leave "Pin".
QString quoted(const QString &text)
{
    // A JSON string is a JavaScript string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}
}

namespace KWinKeepAbove
{
// The title is read here, so it must be set before the call. The window itself is not kept for the
// replies, so it may close while they are pending.
void keepAbove(QWidget *window)
{
    // The application owns the file object, which removes the file from the disk when it is
    // deleted, at the latest with the application.
    auto file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/vistrel-keep-above-XXXXXX.js"), QCoreApplication::instance());
    // The window may reach KWin after the script has run: it waits for it
    // too. Qt on Wayland adds the program's name to the title it sends.
    const QString source = QStringLiteral(
                               "function keep(client) {\n"
                               "    const title = %2;\n"
                               "    if (client.pid === %1 && (client.caption === title || client.caption.startsWith(title + \" \"))) {\n"
                               "        client.keepAbove = true;\n"
                               "    }\n"
                               "}\n"
                               "for (const client of workspace.clientList()) {\n"
                               "    keep(client);\n"
                               "}\n"
                               "workspace.clientAdded.connect(keep);\n")
                               .arg(QCoreApplication::applicationPid())
                               .arg(quoted(window->windowTitle()));
    // KWin reads the file by its path from another process, so the buffered text has to be flushed
    // before the path is sent.
    if (!file->open() || file->write(source.toUtf8()) < 0 || !file->flush()) {
        qCWarning(VISTREL_PIN) << "No script for KWin:" << file->errorString();
        delete file;
        return;
    }
    // The random part of the file name makes this unique for each call, so unloading by this name
    // later leaves the scripts of other pins alone.
    const QString name = QFileInfo(file->fileName()).fileName();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The call does not block the interface while KWin answers. The watcher is a child of the file
    // object and goes with it.
    auto watcher = new QDBusPendingCallWatcher(bus.asyncCall(scriptingCall(QStringLiteral("loadScript"), {file->fileName(), name})), file);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, file, [file, name](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        // An answer that is not an int counts as an error too.
        const QDBusPendingReply<int> loaded = *call;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (loaded.isError()) {
            qCWarning(VISTREL_PIN) << "KWin does not keep the pinned picture above:" << loaded.error().message();
            file->deleteLater();
            return;
        }
        bus.asyncCall(scriptingCall(QStringLiteral("start"), {}));
        // Until it is unloaded, the script also catches a window that KWin adds late. With the
        // file as context, the timer's function does not run once the file object is gone.
        QTimer::singleShot(unloadDelayMs, file, [file, name] {
            QDBusConnection::sessionBus().asyncCall(scriptingCall(QStringLiteral("unloadScript"), {name}));
            file->deleteLater();
        });
    });
}
}
