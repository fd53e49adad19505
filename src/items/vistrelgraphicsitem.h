// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsObject>
#include <QList>

class QAbstractGraphicsShapeItem;
class HandleGraphicsItem;

/**
 * Base of every annotation item.
 *
 * Wraps one standard shape item as its child (drawn with a drop shadow), owns
 * the handles the user reshapes it with, is shaped from two scene points and
 * copied with copy(). The editable attributes are the Qt properties that the
 * concrete classes declare; this class declares none.
 */
class VistrelGraphicsItem : public QGraphicsObject
{
    Q_OBJECT

public:
    VistrelGraphicsItem(QAbstractGraphicsShapeItem *shape, QGraphicsItem *parent = nullptr);
    ~VistrelGraphicsItem() override;

    // Gives the item its geometry from two scene points.
    virtual void createShape(const QPointF &first, const QPointF &second) = 0;
    // Whether createShape() has run at least once.
    virtual bool isCreated() const;
    // Whether the item is shaped by a drag (true) or placed by a press (false).
    virtual bool isDynamicShape() const;
    // A new item of the same class with the same attributes and scene geometry, owned by the caller.
    virtual VistrelGraphicsItem *copy() const = 0;
    // What the handles and the user's typing make of the item, in its own coordinates: everything
    // besides its position, rotation and properties that undo has to put back. None by default.
    virtual QVariant shapeState() const;
    // Puts back a state that shapeState() gave; position, rotation and properties are already in place.
    virtual void setShapeState(const QVariant &state);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Shift held while the item is drawn: lines and arrows keep to steps of
    // their angle, strokes go straight. createShape() follows it.
    void setConstrained(bool constrained);
    bool isConstrained() const;

    QAbstractGraphicsShapeItem *shapeItem() const;
    QList<HandleGraphicsItem *> handles() const;

    void showHandles();
    void hideHandles();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    void appendHandle(HandleGraphicsItem *handle);
    void setCreated();

private:
    QList<HandleGraphicsItem *> handleList;
    QAbstractGraphicsShapeItem *shape;
    bool created = false;
    bool constrained = false;
};
