// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>

class QGraphicsItem;
class VistrelGraphicsItem;

/**
 * The annotations of a canvas from the bottom of the stack to the top; each
 * one's z value is its place in the stack.
 */
class AnnotationStack
{
public:
    enum class End {
        Top,
        Bottom,
    };

    QList<VistrelGraphicsItem *> order() const;
    /// The same as the scene's items.
    QList<QGraphicsItem *> items() const;
    bool isEmpty() const;
    /// Whether @p item is the one at @p end.
    bool isAt(const QGraphicsItem *item, End end) const;

    /// Puts @p item on top.
    void push(VistrelGraphicsItem *item);
    /// Puts @p item at @p index (0 is the bottom), or the nearest end.
    void insert(VistrelGraphicsItem *item, int index);
    void remove(VistrelGraphicsItem *item);
    /// Restacks the items, bottom first.
    void setOrder(const QList<VistrelGraphicsItem *> &order);
    /// Moves @p item to @p end; false when that changes nothing.
    bool moveTo(VistrelGraphicsItem *item, End end);
    void clear();

private:
    void rebuildZIndexOrder();

    QList<VistrelGraphicsItem *> stack;
};
