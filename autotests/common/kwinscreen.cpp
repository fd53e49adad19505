// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwinscreen.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDebug>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace KWinScreen
{
// Asks KWin over D-Bus for a picture of the whole workspace. The reply carries only width, height,
// stride and format; the pixels come through a pipe, whose write end goes out with the call. A
// failed call or a short read gives a null image.
QImage workspace()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return QImage();
    }
    QVariantMap results;
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                                           QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                           QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                           QStringLiteral("CaptureWorkspace"));
        const QVariantMap options{{QStringLiteral("native-resolution"), true}, {QStringLiteral("include-cursor"), false}};
        // QDBusUnixFileDescriptor duplicates the descriptor, so this process holds two write ends:
        // its own, closed next, and the message's, which goes with the block. While either is
        // open, read() below would not see the end of the data and could block for good.
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        ::close(ends[1]);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qWarning() << "CaptureWorkspace:" << reply.errorMessage();
            ::close(ends[0]);
            return QImage();
        }
        results = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    // Widened before multiplying, so that a large workspace does not overflow int. A stride of
    // 7680 and a height of 1080 give 8294400 bytes.
    QByteArray data(qsizetype(stride) * height, Qt::Uninitialized);
    qsizetype received = 0;
    while (received < data.size()) {
        const ssize_t count = ::read(ends[0], data.data() + received, size_t(data.size() - received));
        // A signal interrupted the read before any data came; nothing is lost, so try again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the pipe, below zero an error; both leave received short unless all
        // has come.
        if (count <= 0) {
            break;
        }
        received += count;
    }
    ::close(ends[0]);
    // Sizes missing from the reply read as 0. The buffer is then empty and the byte counts agree,
    // so width and height need their own check.
    if (received != data.size() || width <= 0 || height <= 0) {
        return QImage();
    }
    const QImage shown(reinterpret_cast<const uchar *>(data.constData()),
                       width,
                       height,
                       stride,
                       QImage::Format(results.value(QStringLiteral("format")).toInt()));
    return shown.convertToFormat(QImage::Format_RGB32);
}
}
