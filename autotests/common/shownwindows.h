// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

/// The application's top-level windows that are shown.
namespace ShownWindows
{
/// Every shown top-level window of type T, in no order.
template<typename T>
QList<T *> all()
{
    QList<T *> shown;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto found = qobject_cast<T *>(window); found && found->isVisible()) {
            shown.append(found);
        }
    }
    return shown;
}

/// A shown top-level window of type T, or nullptr.
template<typename T>
T *first()
{
    const QList<T *> shown = all<T>();
    return shown.isEmpty() ? nullptr : shown.first();
}
}
