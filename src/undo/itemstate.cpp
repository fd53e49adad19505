// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "itemstate.h"

#include "vistrelgraphicsitem.h"

#include <QMetaProperty>

ItemState ItemState::of(const VistrelGraphicsItem *item)
{
    ItemState state;
    state.position = item->pos();
    state.rotation = item->rotation();
    // The properties the concrete classes declare, as the toolkit sees them.
    const QMetaObject *meta = item->metaObject();
    for (int i = VistrelGraphicsItem::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        state.properties.append({QByteArray(property.name()), property.read(item)});
    }
    state.shape = item->shapeState();
    return state;
}

void ItemState::applyTo(VistrelGraphicsItem *item) const
{
    // In declaration order, as new items get them: a colour resets a box's width, the size follows.
    for (const auto &property : properties) {
        item->setProperty(property.first.constData(), property.second);
    }
    item->setPos(position);
    item->setRotation(rotation);
    item->setShapeState(shape);
}

bool ItemState::sameContent(const ItemState &other) const
{
    return position == other.position && rotation == other.rotation && properties == other.properties && shape == other.shape;
}
