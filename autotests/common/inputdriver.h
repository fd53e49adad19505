// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QEvent>
#include <QPointF>
#include <QPointer>

class QGraphicsView;
class QWidget;

/**
 * Mouse and key input as the window system delivers it: to a widget at its
 * own coordinates (a window, the grabber's overlay), or to a graphics view's
 * viewport at scene coordinates. The buttons held stay held between calls,
 * so a move between a press and a release carries them.
 */
class InputDriver
{
public:
    InputDriver() = default;

    /// Positions are the widget's own coordinates.
    static InputDriver forWidget(QWidget *widget);
    /// Positions are scene coordinates, sent to the view's viewport; keys go to the view.
    static InputDriver forScene(QGraphicsView *view);

    void press(const QPointF &pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(const QPointF &pos);
    void release(const QPointF &pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const QPointF &pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// The pointer comes to @p from, is pressed there, moves in @p steps even steps to @p to and is released.
    void drag(const QPointF &from, const QPointF &to, int steps = 4);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    /// The scene point a viewport pixel stands for, so that expectations use what the events carry.
    QPointF snapped(const QPointF &scenePos) const;

private:
    void send(QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QPointer<QWidget> widget;
    QPointer<QGraphicsView> view;
    Qt::MouseButtons buttons = Qt::NoButton;
};
