// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "annotationstack.h"

#include "vistrelgraphicsitem.h"

// Keeps the annotations in a list from bottom to top and mirrors the order in their z values: the
// item at index 2 has z 2. A push numbers only the new item, while inserting, removing and
// reordering number the whole list again from 0. Items are never deleted here; only their pointers
// leave the list.
QList<VistrelGraphicsItem *> AnnotationStack::order() const
{
    return stack;
}

QList<QGraphicsItem *> AnnotationStack::items() const
{
    return QList<QGraphicsItem *>(stack.cbegin(), stack.cend());
}

bool AnnotationStack::isEmpty() const
{
    return stack.isEmpty();
}

bool AnnotationStack::isAt(const QGraphicsItem *item, End end) const
{
    if (stack.isEmpty()) {
        return false;
    }
    const QGraphicsItem *last = end == End::Top ? stack.constLast() : stack.constFirst();
    return last == item;
}

void AnnotationStack::push(VistrelGraphicsItem *item)
{
    // The size before the append is the new item's index.
    item->setZValue(qreal(stack.size()));
    stack.append(item);
}

void AnnotationStack::insert(VistrelGraphicsItem *item, int index)
{
    // With three items, index 7 becomes 3 and -1 becomes 0.
    stack.insert(qBound(0, index, int(stack.size())), item);
    rebuildZIndexOrder();
}

void AnnotationStack::remove(VistrelGraphicsItem *item)
{
    stack.removeAll(item);
    rebuildZIndexOrder();
}

void AnnotationStack::setOrder(const QList<VistrelGraphicsItem *> &order)
{
    stack = order;
    rebuildZIndexOrder();
}

bool AnnotationStack::moveTo(VistrelGraphicsItem *item, End end)
{
    const QList<VistrelGraphicsItem *> before = stack;
    // An item not in the stack yet is simply added, which counts as a change.
    stack.removeAll(item);
    if (end == End::Top) {
        stack.append(item);
    } else {
        stack.prepend(item);
    }
    rebuildZIndexOrder();
    return stack != before;
}

void AnnotationStack::clear()
{
    stack.clear();
}

void AnnotationStack::rebuildZIndexOrder()
{
    qreal z = 0;
    for (VistrelGraphicsItem *item : std::as_const(stack)) {
        item->setZValue(z);
        z += 1;
    }
}
