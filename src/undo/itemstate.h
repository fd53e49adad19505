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
 * order, its shape and text. The stacking order and the selection are the
 * canvas's.
 */
class ItemState
{
public:
    ItemState() = default;
    static ItemState of(const VistrelGraphicsItem *item);

    void applyTo(VistrelGraphicsItem *item) const;
    bool sameContent(const ItemState &other) const;

private:
    QPointF position;
    qreal rotation = 0;
    QList<QPair<QByteArray, QVariant>> properties;
    QVariant shape;
};
