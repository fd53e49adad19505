// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>

/**
 * Where a window that needs a setting asks for the settings dialog: the
 * application, which owns the dialog, answers the request.
 */
class SettingsRequest : public QObject
{
    Q_OBJECT

public:
    static SettingsRequest *self();

    /// Asks for the settings dialog on @p page; false when nothing shows one.
    bool request(const QString &page);

Q_SIGNALS:
    void pageRequested(const QString &page);

private:
    using QObject::QObject;
};
