// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "otherclientclipboard.h"

#include <QProcess>
#include <QTest>

namespace OtherClientClipboard
{
QByteArray read(const QString &target)
{
    QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")};
    if (!target.isEmpty()) {
        arguments << QStringLiteral("-t") << target;
    }
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), arguments);
    // The event loop runs meanwhile: this process may be the clipboard's owner.
    if (!QTest::qWaitFor(
            [&xclip] {
                return xclip.state() == QProcess::NotRunning;
            },
            10000)) {
        xclip.kill();
        xclip.waitForFinished();
        return QByteArray();
    }
    return xclip.readAllStandardOutput();
}
}
