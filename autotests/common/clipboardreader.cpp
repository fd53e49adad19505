// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clipboardreader.h"

#include "testdesktop.h"

#include <QProcess>

namespace
{
QByteArray read(const QString &type)
{
    QProcess reader;
    if (TestDesktop::isWaylandSession()) {
        reader.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
    } else {
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type, QStringLiteral("-o")});
    }
    if (!reader.waitForFinished(10000) || reader.exitCode() != 0) {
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
    return QString::fromUtf8(read(QStringLiteral("text/plain;charset=utf-8")));
}
}
