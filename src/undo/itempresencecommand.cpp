// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "itempresencecommand.h"

#include "annotationstore.h"
#include "vistrelgraphicsitem.h"

#include <algorithm>
#include <numeric>
#include <vector>

// Moves items on and off the canvas at stack places read once, here, so they must still be in the
// stack at this point. putOnCanvas() and takeOffCanvas() keep onCanvas current, and the destructor
// deletes the items only while that flag is false.
ItemPresenceCommand::ItemPresenceCommand(AnnotationStore *store,
                                         const QList<VistrelGraphicsItem *> &items,
                                         const QList<VistrelGraphicsItem *> &selectionBefore,
                                         const QString &text)
    : CanvasCommand(store, selectionBefore, text)
    , items(items)
{
    const QList<VistrelGraphicsItem *> order = store->annotationOrder();
    for (VistrelGraphicsItem *item : items) {
        stackIndexes.append(order.indexOf(item));
    }
}

ItemPresenceCommand::~ItemPresenceCommand()
{
    if (!onCanvas) {
        qDeleteAll(items);
    }
}

void ItemPresenceCommand::putOnCanvas()
{
    // Lowest place first, so that every place exists when its item goes in.
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes instead of the places, so items and stackIndexes stay matched: places 3 and 1
    // give the order 1, 0, and the second item goes in first.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return stackIndexes.at(a) < stackIndexes.at(b);
    });
    for (int i : order) {
        store()->insertAnnotation(items.at(i), stackIndexes.at(i));
    }
    onCanvas = true;
}

void ItemPresenceCommand::takeOffCanvas()
{
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        store()->takeAnnotation(item);
    }
    onCanvas = false;
}
