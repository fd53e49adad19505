// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "inputdriver.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

// Builds mouse events by hand and sends them straight to a widget, or to a graphics view's
// viewport after mapping from scene coordinates. Both factories set the widget, which also
// receives the keys; a set view is what makes send() map positions. The held buttons are kept
// between calls and go into each mouse event, so presses and releases should come in pairs.
InputDriver InputDriver::forWidget(QWidget *widget)
{
    InputDriver driver;
    driver.widget = widget;
    return driver;
}

InputDriver InputDriver::forScene(QGraphicsView *view)
{
    InputDriver driver;
    driver.widget = view;
    driver.view = view;
    return driver;
}

void InputDriver::press(const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Updated before sending, because Qt's press event lists the new button among those held.
    buttons |= button;
    send(QEvent::MouseButtonPress, pos, button, modifiers);
}

void InputDriver::move(const QPointF &pos)
{
    send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoModifier);
}

void InputDriver::release(const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Removed before sending, because a release event no longer lists the released button.
    buttons &= ~button;
    send(QEvent::MouseButtonRelease, pos, button, modifiers);
}

void InputDriver::click(const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    press(pos, button, modifiers);
    release(pos, button, modifiers);
}

void InputDriver::drag(const QPointF &from, const QPointF &to, int steps)
{
    move(from);
    press(from);
    for (int i = 1; i <= steps; ++i) {
        // From (0,0) to (8,4) in 4 steps this moves to (2,1), (4,2), (6,3) and (8,4), so the last
        // move is already at the release point.
        move(from + (to - from) * i / steps);
    }
    release(to);
}

void InputDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
}

QPointF InputDriver::snapped(const QPointF &scenePos) const
{
    // Mapping to the viewport rounds to a whole pixel, and mapping back gives that pixel's scene
    // point. Needs a driver made by forScene(), as the view is null otherwise.
    return view->mapToScene(view->mapFromScene(scenePos));
}

void InputDriver::send(QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget *receiver = widget;
    QPointF local = pos;
    if (view) {
        receiver = view->viewport();
        local = view->mapFromScene(pos);
    }
    const QPointF global = QPointF(receiver->mapToGlobal(QPoint(0, 0))) + local;
    QMouseEvent event(type, local, global, button, buttons, modifiers);
    QApplication::sendEvent(receiver, &event);
}
