// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvascontextmenu.h"

#include "snapshotcanvas.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

// Opens the canvas's context menu with a synthetic right-click event and runs a callback on it
// while it shows; a second function uses that callback to click an entry by its text. The menu
// blocks the event delivery until it closes, so the callback is hooked up beforehand and closes
// the menu itself. The menu has to exist as a child of the canvas before the call, since it is
// looked up there first.
bool openCanvasContextMenu(SnapshotCanvas *canvas, const QPointF &scenePos, const std::function<void(QMenu *menu)> &whileShown)
{
    bool shown = false;
    auto menu = canvas->findChild<QMenu *>();
    const QMetaObject::Connection connection = QObject::connect(menu, &QMenu::aboutToShow, menu, [&shown, &whileShown, menu] {
        shown = true;
        // aboutToShow comes before the menu is on screen, so the zero timer puts the callback off
        // until the menu's own event loop runs.
        QTimer::singleShot(0, menu, [&whileShown, menu] {
            whileShown(menu);
            menu->close();
        });
    });
    QWidget *viewport = canvas->viewport();
    const QPoint pos = canvas->mapFromScene(scenePos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    // Runs the menu modally when it opens.
    QApplication::sendEvent(viewport, &event);
    // The lambda refers to locals of this call, so the connection must not outlive it.
    QObject::disconnect(connection);
    // The window gets the keyboard back from the menu's grab a little later;
    // until then its shortcuts (undo, say) do not fire.
    if (!QTest::qWaitForWindowActive(canvas->window())) {
        qWarning("The canvas's window did not become active again after its context menu");
    }
    return shown;
}

bool chooseFromCanvasContextMenu(SnapshotCanvas *canvas, const QPointF &scenePos, const QString &entry)
{
    bool chosen = false;
    openCanvasContextMenu(canvas, scenePos, [&chosen, &entry](QMenu *menu) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            // An entry "&Copy" matches "Copy"; a disabled match is passed over and the search goes
            // on.
            if (action->text().remove(QLatin1Char('&')) == entry && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                chosen = true;
                return;
            }
        }
    });
    return chosen;
}
