// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "notificationlog.h"

#include <QDBusInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Reads the recorder's file afresh on each query and keeps no records of its own. The constructor
// counts what is already there and received() skips that many, so the object has to exist before
// the action whose notification a test expects. waitFor() polls received(), and the record it
// returns is what buttons(), urls() and click() take apart.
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
        // The newline after the last record leaves an empty piece, which must not count as a
        // record. A line that does not parse still adds an empty object and so keeps its place in
        // the count.
        if (!line.isEmpty()) {
            records << QJsonDocument::fromJson(line).object();
        }
    }
    return records;
}

QList<QJsonObject> NotificationLog::received() const
{
    // With before at 3 and five records in the file, those at 3 and 4 remain; without new ones the
    // list is empty.
    return all().mid(before);
}

QJsonObject NotificationLog::waitFor(const QString &eventId, int timeout) const
{
    QJsonObject found;
    (void)QTest::qWaitFor(
        [&] {
            const auto records = received();
            for (const QJsonObject &record : records) {
                if (record.value(QStringLiteral("hints")).toObject().value(QStringLiteral("x-kde-eventId")).toString() == eventId) {
                    // The oldest match since the object was made wins, so a second wait for the
                    // same event returns the same record again.
                    found = record;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

QStringList NotificationLog::buttons(const QJsonObject &record)
{
    // Key and text, one after the other.
    const QJsonArray actions = record.value(QStringLiteral("actions")).toArray();
    QStringList texts;
    for (int i = 1; i < actions.size(); i += 2) {
        texts << actions.at(i).toString();
    }
    return texts;
}

QStringList NotificationLog::urls(const QJsonObject &record)
{
    QStringList addresses;
    const QJsonArray urls = record.value(QStringLiteral("hints")).toObject().value(QStringLiteral("x-kde-urls")).toArray();
    for (const QJsonValue &url : urls) {
        addresses << url.toString();
    }
    return addresses;
}

bool NotificationLog::click(const QJsonObject &record, const QString &text)
{
    const QJsonArray actions = record.value(QStringLiteral("actions")).toArray();
    for (int i = 1; i < actions.size(); i += 2) {
        if (actions.at(i).toString() == text) {
            // The key to send back stands just before its text, at i - 1. The id goes out as uint
            // because an int would have another D-Bus type. An error instead of a reply gives
            // false.
            QDBusInterface server(QStringLiteral("org.freedesktop.Notifications"),
                                  QStringLiteral("/org/freedesktop/Notifications"),
                                  QStringLiteral("org.kde.VistrelTest.Notifications"));
            return server.call(QStringLiteral("InvokeAction"), uint(record.value(QStringLiteral("id")).toInt()), actions.at(i - 1).toString()).type()
                == QDBusMessage::ReplyMessage;
        }
    }
    return false;
}
