// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QObject>

class QPropertyAnimation;

/**
 * The small square with which an item is reshaped.
 *
 * It never moves itself: while dragged with the left button it reports the
 * mouse's scene position through moved(), and its owner puts it back where the
 * new geometry says. It is drawn on views only, never into a rendering of
 * the scene such as the final picture.
 */
class HandleGraphicsItem : public QObject, public QGraphicsPathItem
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    HandleGraphicsItem(QObject *parent = nullptr, QGraphicsItem *parentItem = nullptr);
    ~HandleGraphicsItem() override;

    void fadeIn(int msec);
    void fadeOut(int msec);

    bool isPressed() const;
    const QGraphicsEllipseItem &ring() const;
    // The keys held at the latest move: Shift keeps some shapes to steps.
    Qt::KeyboardModifiers modifiers() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    void moved(QPointF newPos);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The ring shown while the pointer is over the handle, on views only as well.
    class HoverRing : public QGraphicsEllipseItem
    {
    public:
        using QGraphicsEllipseItem::QGraphicsEllipseItem;
        void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    };

    void fade(qreal from, qreal to, int msec);

    QPropertyAnimation *opacityAnimation;
    bool pressed = false;
    Qt::KeyboardModifiers movedWith = Qt::NoModifier;
    HoverRing hoverRing;
};
