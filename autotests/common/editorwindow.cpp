// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "editorwindow.h"

#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "vistrelgraphicsitem.h"
#include "xdotool.h"

#include <KWindowInfo>

#include <QAbstractButton>
#include <QTest>

#include <cmath>

EditorWindow::EditorWindow(const QPixmap &picture)
    : window(new SnapshotPreview(picture))
{
}

EditorWindow::~EditorWindow()
{
    // Deleted, not closed: no question about the picture.
    delete window.data();
}

bool EditorWindow::show()
{
    // As the application opens it: as large as the picture, as far as the screen has room.
    window->fitToScreen();
    window->show();
    if (!QTest::qWaitForWindowExposed(window) || !Xdotool::activate(window)) {
        return false;
    }
    // Placed: it can be active before Qt hears where the window manager put it.
    return QTest::qWaitFor([this] {
        // The window manager tells the geometry in device pixels, which Qt
        // rounds to its own at a device pixel ratio above 1.
        const qreal ratio = window->devicePixelRatioF();
        const QRect native = KWindowInfo(window->winId(), NET::WMGeometry).geometry();
        const QRect logical = window->geometry();
        const auto near = [ratio](int devicePixels, int pixels) {
            return std::abs(devicePixels - pixels * ratio) < ratio;
        };
        return window->frameGeometry() != logical && near(native.x(), logical.x()) && near(native.y(), logical.y()) && near(native.width(), logical.width())
            && near(native.height(), logical.height());
    });
}

SnapshotPreview *EditorWindow::preview() const
{
    return window;
}

SnapshotCanvas *EditorWindow::canvas() const
{
    return window->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
}

QAbstractButton *EditorWindow::button(const char *name) const
{
    return window->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

QPoint EditorWindow::globalAt(const QPointF &scenePoint) const
{
    return canvas()->viewport()->mapToGlobal(canvas()->mapFromScene(scenePoint));
}

QList<QPoint> EditorWindow::globalAt(const QList<QPointF> &scenePoints) const
{
    QList<QPoint> points;
    for (const QPointF &point : scenePoints) {
        points.append(globalAt(point));
    }
    return points;
}

QList<VistrelGraphicsItem *> EditorWindow::annotations() const
{
    QList<VistrelGraphicsItem *> items;
    const QList<QGraphicsItem *> stack = canvas()->stackingOrder();
    for (QGraphicsItem *item : stack) {
        items.append(static_cast<VistrelGraphicsItem *>(item->toGraphicsObject()));
    }
    return items;
}
