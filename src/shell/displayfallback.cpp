// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "displayfallback.h"

#include <KLocalizedString>

#include <QGuiApplication>
#include <QMutex>
#include <QVector>

#include <cstring>

namespace
{
const char platformVariable[] = "QT_QPA_PLATFORM";
const QString xcb = QStringLiteral("xcb");

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Written before the application object exists and after it is made, both
// on the main thread; only the held messages may come from other threads.
bool armed = false;
bool platformVariableWasSet = false;
QByteArray platformVariableValue;
QByteArray displayName;
QtMessageHandler previousHandler = nullptr;
QMutex heldMutex;
QVector<HeldMessage> held;

// What Qt's own parsing of its options accepts: one dash or two.
bool isQtOption(const char *argument, const char *name)
{
    if (std::strncmp(argument, "--", 2) == 0) {
        ++argument;
    }
    return std::strcmp(argument, name) == 0;
}

void pass(const HeldMessage &message)
{
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    previousHandler(message.type, context, message.text);
}

void passHeld()
{
    const QMutexLocker locker(&heldMutex);
    for (const HeldMessage &message : std::as_const(held)) {
        pass(message);
    }
    held.clear();
}

// The platform plugins' messages wait until it is known whether X11 was
// there: without it they only tell, at length, what the one message says.
void holdPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg && context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0) {
        const QMutexLocker locker(&heldMutex);
        held.append({type, QByteArray(context.category), text});
        return;
    }
    if (type == QtFatalMsg) {
        passHeld();
    }
    previousHandler(type, context, text);
}
}

void DisplayFallback::arm(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (isQtOption(argv[i], "-platform")) {
            return;
        }
        if (isQtOption(argv[i], "-display") && i + 1 < argc) {
            displayName = argv[i + 1];
        }
    }
    platformVariableWasSet = qEnvironmentVariableIsSet(platformVariable);
    platformVariableValue = qgetenv(platformVariable);
    // Without the variable Qt picks Wayland in a Wayland session, X11 otherwise.
    const bool onX11 = platformVariableValue.isEmpty() ? qgetenv("XDG_SESSION_TYPE") != "wayland" : platformVariableValue == "xcb";
    if (!onX11) {
        return;
    }
    if (displayName.isNull()) {
        displayName = qgetenv("DISPLAY");
    }
    qputenv(platformVariable, "xcb;offscreen");
    previousHandler = qInstallMessageHandler(holdPlatformMessages);
    armed = true;
}

QString DisplayFallback::settle()
{
    if (!armed) {
        return QString();
    }
    armed = false;
    // Programs started from here choose their platform for themselves.
    if (platformVariableWasSet) {
        qputenv(platformVariable, platformVariableValue);
    } else {
        qunsetenv(platformVariable);
    }
    qInstallMessageHandler(previousHandler);
    const bool onDisplay = QGuiApplication::platformName() == xcb;
    if (onDisplay) {
        passHeld();
        return QString();
    }
    const QMutexLocker locker(&heldMutex);
    held.clear();
    if (displayName.isEmpty()) {
        return i18n("no X display is set (DISPLAY is empty)");
    }
    return i18n("cannot open the X display \"%1\"", QString::fromLocal8Bit(displayName));
}
