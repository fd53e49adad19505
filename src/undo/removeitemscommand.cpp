// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "removeitemscommand.h"

#include "annotationstore.h"
#include "stackplaces.h"
#include "vistrelgraphicsitem.h"

RemoveItemsCommand::RemoveItemsCommand(AnnotationStore *store,
                                       const QList<VistrelGraphicsItem *> &items,
                                       const QList<VistrelGraphicsItem *> &selectionBefore,
                                       const QString &text)
    : CanvasCommand(store, selectionBefore, text)
    , items(items)
    , stackIndexes(stackIndexesOf(store, items))
{
}

RemoveItemsCommand::~RemoveItemsCommand()
{
    if (!onCanvas) {
        qDeleteAll(items);
    }
}

bool RemoveItemsCommand::isAppliedWhenPushed() const
{
    return false;
}

void RemoveItemsCommand::apply()
{
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        store()->takeAnnotation(item);
    }
    onCanvas = false;
}

void RemoveItemsCommand::revert()
{
    insertAtStackIndexes(store(), items, stackIndexes);
    onCanvas = true;
}
