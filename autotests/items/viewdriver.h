// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

// A scene shown in a real view, driven by mouse events sent to its viewport at scene points.
class ViewDriver
{
public:
    ViewDriver()
        : view(&scene)
    {
        scene.setSceneRect(0, 0, 600, 400);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(640, 440);
    }

    bool show()
    {
        view.show();
        view.activateWindow();
        return QTest::qWaitForWindowExposed(&view) && QTest::qWaitForWindowActive(&view);
    }

    // The scene point that a viewport pixel stands for, so that expectations use what the events carry.
    QPointF snapped(const QPointF &scenePos) const
    {
        return view.mapToScene(view.mapFromScene(scenePos));
    }

    void press(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        buttons |= button;
        send(QEvent::MouseButtonPress, scenePos, button);
    }

    void move(const QPointF &scenePos)
    {
        send(QEvent::MouseMove, scenePos, Qt::NoButton);
    }

    void release(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        buttons &= ~button;
        send(QEvent::MouseButtonRelease, scenePos, button);
    }

    void click(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        press(scenePos, button);
        release(scenePos, button);
    }

    void drag(const QPointF &from, const QPointF &to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * i / steps);
        }
        release(to);
    }

    QGraphicsScene scene;
    QGraphicsView view;

private:
    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button)
    {
        const QPoint pos = view.mapFromScene(scenePos);
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    Qt::MouseButtons buttons = Qt::NoButton;
};
