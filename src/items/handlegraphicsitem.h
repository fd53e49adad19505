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
 * new geometry says.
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

Q_SIGNALS:
    void moved(QPointF newPos);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void fade(qreal from, qreal to, int msec);

    QPropertyAnimation *opacityAnimation;
    bool pressed = false;
    QGraphicsEllipseItem hoverRing;
};
