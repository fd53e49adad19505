// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "menuentry.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// Looks the name up among the menu's own actions before anything is shown, so an unknown name
// opens no menu; entries of submenus are not searched.
bool clickMenuEntry(QMenu *menu, const QString &objectName)
{
    const QList<QAction *> actions = menu->actions();
    const auto action = std::find_if(actions.cbegin(), actions.cend(), [&objectName](QAction *a) {
        return a->objectName() == objectName;
    });
    if (action == actions.cend()) {
        return false;
    }
    // popup() returns at once, where exec() would block before the click.
    menu->popup(QPoint(200, 200));
    if (!QTest::qWaitForWindowExposed(menu)) {
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(*action).center());
    return true;
}
