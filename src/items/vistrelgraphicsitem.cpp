// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "vistrelgraphicsitem.h"

#include "clippeddropshadoweffect.h"
#include "handlegraphicsitem.h"
#include "scale.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsScene>

VistrelGraphicsItem::VistrelGraphicsItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , shape(shape)
{
    Scale::registerMetaType();
    setFlags(ItemIsMovable | ItemIsSelectable);
    shape->setParentItem(this);

    auto *shadow = new ClippedDropShadowEffect;
    shadow->setColor(QColor(63, 63, 63, 220));
    shadow->setBlurRadius(10);
    shape->setGraphicsEffect(shadow);
}

VistrelGraphicsItem::~VistrelGraphicsItem() = default;

bool VistrelGraphicsItem::isCreated() const
{
    return created;
}

bool VistrelGraphicsItem::isDynamicShape() const
{
    return true;
}

QVariant VistrelGraphicsItem::shapeState() const
{
    return QVariant();
}

void VistrelGraphicsItem::setShapeState(const QVariant &)
{
}

QRectF VistrelGraphicsItem::boundingRect() const
{
    return shape->boundingRect();
}

void VistrelGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // This object carries the selection, so the shape's selection outline follows it.
    shape->paint(painter, option, widget);
}

void VistrelGraphicsItem::setConstrained(bool constrained)
{
    this->constrained = constrained;
}

bool VistrelGraphicsItem::isConstrained() const
{
    return constrained;
}

QAbstractGraphicsShapeItem *VistrelGraphicsItem::shapeItem() const
{
    return shape;
}

QList<HandleGraphicsItem *> VistrelGraphicsItem::handles() const
{
    return handleList;
}

void VistrelGraphicsItem::showHandles()
{
    for (HandleGraphicsItem *handle : qAsConst(handleList)) {
        handle->setVisible(true);
    }
}

void VistrelGraphicsItem::hideHandles()
{
    for (HandleGraphicsItem *handle : qAsConst(handleList)) {
        handle->setVisible(false);
    }
}

QVariant VistrelGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneChange && scene() && !value.value<QGraphicsScene *>()) {
        // The scene's index takes items out by their rectangles, worked out anew on
        // removal. The children's rectangles take in the shape's shadow only while the
        // shape is in a scene, and the scene lets go of the shape before its children,
        // so the index would keep the handles after the item has gone. Taken out now,
        // with the rectangles the index holds, nothing stays behind.
        prepareGeometryChange();
    }
    if (change == ItemSelectedHasChanged) {
        if (value.toBool()) {
            showHandles();
        } else {
            hideHandles();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

void VistrelGraphicsItem::appendHandle(HandleGraphicsItem *handle)
{
    handleList.append(handle);
}

void VistrelGraphicsItem::setCreated()
{
    created = true;
}
