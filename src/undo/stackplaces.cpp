// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "stackplaces.h"

#include "annotationstore.h"

#include <algorithm>
#include <numeric>
#include <vector>

// Reads the stack places of items and puts items back at such places, with both lists matched by
// index. An item that isn't in the stack gets -1.
QList<int> stackIndexesOf(const AnnotationStore *store, const QList<VistrelGraphicsItem *> &items)
{
    const QList<VistrelGraphicsItem *> order = store->annotationOrder();
    QList<int> indexes;
    indexes.reserve(items.size());
    for (VistrelGraphicsItem *item : items) {
        indexes.append(order.indexOf(item));
    }
    return indexes;
}

void insertAtStackIndexes(AnnotationStore *store, const QList<VistrelGraphicsItem *> &items, const QList<int> &stackIndexes)
{
    std::vector<int> positions(items.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Sorts positions in the lists, not the places: places 4, 0, 2 give the positions 1, 2, 0, so
    // each item goes in with its own place.
    std::sort(positions.begin(), positions.end(), [&stackIndexes](int a, int b) {
        return stackIndexes.at(a) < stackIndexes.at(b);
    });
    for (int position : positions) {
        store->insertAnnotation(items.at(position), stackIndexes.at(position));
    }
}
