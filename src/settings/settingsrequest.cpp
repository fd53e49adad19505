// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "settingsrequest.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>

SettingsRequest *SettingsRequest::self()
{
    // It goes with the application object, and comes again with a new one.
    static QPointer<SettingsRequest> instance;
    if (!instance) {
        instance = new SettingsRequest(QCoreApplication::instance());
    }
    return instance;
}

bool SettingsRequest::request(const QString &page)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&SettingsRequest::pageRequested))) {
        return false;
    }
    Q_EMIT pageRequested(page);
    return true;
}
