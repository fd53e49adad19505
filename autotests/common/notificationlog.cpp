// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "notificationlog.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

// Reads the recorder's file afresh on every query and keeps only the number of records it held at
// construction. received() skips that many: with 5 records then and 7 now, it returns the last 2.
// waitFor() repeats this until a record carries the event id.
NotificationLog::NotificationLog()
    : before(all().size())
{
}

bool NotificationLog::isRecording()
{
    return !qEnvironmentVariableIsEmpty("VISTREL_TEST_NOTIFICATIONS");
}

QByteArray NotificationLog::contents()
{
    QFile file(qEnvironmentVariable("VISTREL_TEST_NOTIFICATIONS"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QJsonObject> NotificationLog::all()
{
    QList<QJsonObject> records;
    const QList<QByteArray> lines = contents().split('\n');
    for (const QByteArray &line : lines) {
        // The newline after the last record leaves an empty piece; counting it would make
        // received() skip one new record.
        if (!line.isEmpty()) {
            records << QJsonDocument::fromJson(line).object();
        }
    }
    return records;
}

QList<QJsonObject> NotificationLog::received() const
{
    return all().mid(before);
}

QJsonObject NotificationLog::waitFor(const QString &eventId, int timeout) const
{
    QJsonObject found;
    (void)QTest::qWaitFor(
        [&] {
            const auto records = received();
            // The oldest match wins, so a second call for the same id returns the same record.
            for (const QJsonObject &record : records) {
                if (record.value(QStringLiteral("hints")).toObject().value(QStringLiteral("x-kde-eventId")).toString() == eventId) {
                    found = record;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}
