// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clipboardreader.h"

#include "testdesktop.h"

#include <QProcess>
#include <QTest>

namespace
{
// Long enough to encode a large picture, short enough to ask again.
constexpr int emptyClipboardWaitMs = 5000;
constexpr int readWaitMs = 10000;

QByteArray read(const QString &type)
{
    QProcess reader;
    if (TestDesktop::isWaylandSession()) {
        reader.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
    } else {
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type, QStringLiteral("-o")});
    }
    // wl-paste waits for a selection that KWin does not announce while the
    // clipboard is empty: the caller asks again. The event loop runs
    // meanwhile: this process may be the clipboard's owner.
    if (!QTest::qWaitFor(
            [&reader] {
                return reader.state() == QProcess::NotRunning;
            },
            TestDesktop::isWaylandSession() ? emptyClipboardWaitMs : readWaitMs)) {
        reader.kill();
        reader.waitForFinished();
        return QByteArray();
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        return QByteArray();
    }
    return reader.readAllStandardOutput();
}
}

namespace ClipboardReader
{
QImage png()
{
    return QImage::fromData(read(QStringLiteral("image/png")), "PNG");
}

QString text()
{
    // Qt offers text to X11 clients by the X atom alone.
    return QString::fromUtf8(read(TestDesktop::isWaylandSession() ? QStringLiteral("text/plain;charset=utf-8") : QStringLiteral("UTF8_STRING")));
}
}
