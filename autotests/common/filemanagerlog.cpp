// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "filemanagerlog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Watches a log file that grows by one JSON request a line. The constructor remembers how many
// lines there are, and waitForShownItems() reads the whole file again on each poll but looks only
// at lines after that count. The object must therefore be made before the action that causes the
// request.
FileManagerLog::FileManagerLog()
    : before(lines().size())
{
}

bool FileManagerLog::isRecording()
{
    return !qEnvironmentVariableIsEmpty("VISTREL_TEST_FILE_MANAGER");
}

QList<QByteArray> FileManagerLog::lines()
{
    QFile file(qEnvironmentVariable("VISTREL_TEST_FILE_MANAGER"));
    QList<QByteArray> all = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    // The newline at the end of the file leaves an empty last part, which would make the count one
    // too high.
    all.removeAll(QByteArray());
    return all;
}

bool FileManagerLog::waitForShownItems(const QStringList &uris, int timeout) const
{
    return QTest::qWaitFor(
        [&] {
            const QList<QByteArray> all = lines();
            for (int i = before; i < all.size(); ++i) {
                const QJsonObject request = QJsonDocument::fromJson(all.at(i)).object();
                // The lists must be equal, order included.
                if (request.value(QStringLiteral("method")).toString() == QLatin1String("ShowItems")
                    && request.value(QStringLiteral("uris")).toVariant().toStringList() == uris) {
                    return true;
                }
            }
            return false;
        },
        timeout);
}
