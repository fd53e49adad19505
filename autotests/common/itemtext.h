// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsItem>
#include <QGraphicsTextItem>

/// The first text item among @p item's descendants, or nullptr.
inline QGraphicsTextItem *textOf(QGraphicsItem *item)
{
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children) {
        if (auto text = qgraphicsitem_cast<QGraphicsTextItem *>(child)) {
            return text;
        }
        if (auto text = textOf(child)) {
            return text;
        }
    }
    return nullptr;
}
