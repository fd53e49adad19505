// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QJsonObject>
#include <QList>

/**
 * The notifications the test session's recorder received
 * ($VISTREL_TEST_NOTIFICATIONS, one JSON object a line), from the moment
 * the object was made.
 */
class NotificationLog
{
public:
    NotificationLog();

    static bool isRecording();
    /// The whole file, for checks over everything sent.
    static QByteArray contents();

    QList<QJsonObject> received() const;
    /// Waits for a new notification of @p eventId; an empty object when none came.
    QJsonObject waitFor(const QString &eventId, int timeout = 15000) const;

    /// The texts of the notification's buttons, in their order.
    static QStringList buttons(const QJsonObject &record);
    /// The addresses the notification carries (its "x-kde-urls").
    static QStringList urls(const QJsonObject &record);
    /// Clicks the button of the notification that reads @p text, as the
    /// notification server tells it; false without such a button.
    static bool click(const QJsonObject &record, const QString &text);

private:
    static QList<QJsonObject> all();

    int before = 0;
};
