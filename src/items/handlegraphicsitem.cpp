// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "handlegraphicsitem.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPainterPath>
#include <QPen>
#include <QPropertyAnimation>

namespace
{
// Draws a rounded square and a hover ring, both centred on the item's origin, so an owner places
// the handle by giving setPos() the very point it stands for. A left press starts a drag; until
// the left button is released, mouse moves go out as scene positions through moved(), and other
// buttons fall through to the base class. Fading in and out share one animation of the opacity
// property.
constexpr qreal handleSide = 12.0;
constexpr qreal cornerRadius = 2.0;
constexpr qreal ringMargin = 6.0;
}

HandleGraphicsItem::HandleGraphicsItem(QObject *parent, QGraphicsItem *parentItem)
    : QObject(parent)
    , QGraphicsPathItem(parentItem)
    , hoverRing(this)
{
    QPainterPath square;
    square.addRoundedRect(QRectF(-handleSide / 2, -handleSide / 2, handleSide, handleSide), cornerRadius, cornerRadius, Qt::AbsoluteSize);
    setPath(square);

    const QBrush fill(QColor(51, 157, 213, 210));
    setBrush(fill);
    setPen(Qt::NoPen);
    setAcceptHoverEvents(true);

    // With a side of 12 and a margin of 6 the ring starts at -12 and is 24 across, which keeps it
    // concentric with the square.
    const qreal ringOffset = -handleSide / 2 - ringMargin;
    const qreal ringDiameter = handleSide + 2 * ringMargin;
    hoverRing.setRect(ringOffset, ringOffset, ringDiameter, ringDiameter);
    hoverRing.setPen(QPen(fill, 1.0));
    hoverRing.setBrush(Qt::NoBrush);
    hoverRing.hide();

    // The name must match the Q_PROPERTY in the header, because the animation sets the opacity
    // through it.
    opacityAnimation = new QPropertyAnimation(this, "opacity", this);
}

HandleGraphicsItem::~HandleGraphicsItem() = default;

void HandleGraphicsItem::fadeIn(int msec)
{
    if (!isVisible()) {
        show();
    }
    fade(0.0, 1.0, msec);
}

void HandleGraphicsItem::fadeOut(int msec)
{
    // The handle ends fully transparent but is not hidden.
    fade(1.0, 0.0, msec);
}

void HandleGraphicsItem::fade(qreal from, qreal to, int msec)
{
    // A fade still running is stopped first, so the new one begins at its own start value.
    // KeepWhenStopped below leaves the animation alive for the next fade.
    opacityAnimation->stop();
    opacityAnimation->setDuration(msec);
    opacityAnimation->setStartValue(from);
    opacityAnimation->setEndValue(to);
    opacityAnimation->start(QAbstractAnimation::KeepWhenStopped);
}

bool HandleGraphicsItem::isPressed() const
{
    return pressed;
}

const QGraphicsEllipseItem &HandleGraphicsItem::ring() const
{
    return hoverRing;
}

Qt::KeyboardModifiers HandleGraphicsItem::modifiers() const
{
    return movedWith;
}

void HandleGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // A rendering of the scene has no widget.
    if (widget) {
        QGraphicsPathItem::paint(painter, option, widget);
    }
}

void HandleGraphicsItem::HoverRing::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (widget) {
        QGraphicsEllipseItem::paint(painter, option, widget);
    }
}

void HandleGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    hoverRing.show();
}

void HandleGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    hoverRing.hide();
}

void HandleGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Accepting makes the handle the mouse grabber: the owning item neither moves nor changes its selection.
        pressed = true;
        event->accept();
        return;
    }
    QGraphicsPathItem::mousePressEvent(event);
}

void HandleGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressed = false;
        return;
    }
    QGraphicsPathItem::mouseReleaseEvent(event);
}

void HandleGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (pressed) {
        // Stored before the signal, since slots connected to moved() read modifiers() while it is
        // being emitted.
        movedWith = event->modifiers();
        Q_EMIT moved(event->scenePos());
        return;
    }
    QGraphicsPathItem::mouseMoveEvent(event);
}
