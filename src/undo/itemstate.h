// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QVariant>

class VistrelGraphicsItem;

/**
 * Everything about one annotation item that an edit can change and undo has
 * to put back: position, rotation, the item's own properties in declaration
 * order, its shape and text, and whether it is selected. The stacking order
 * is kept by the canvas, not here.
 */
class ItemState
{
public:
    ItemState() = default;
    static ItemState of(const VistrelGraphicsItem *item);

    // Gives the item this state, the selection left aside.
    void applyTo(VistrelGraphicsItem *item) const;

    bool isSelected() const;
    // Same place, shape and properties; the selection does not count.
    bool sameContent(const ItemState &other) const;

private:
    QPointF position;
    qreal rotation = 0;
    QList<QPair<QByteArray, QVariant>> properties;
    QVariant shape;
    bool selected = false;
};
