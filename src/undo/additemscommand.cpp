// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "additemscommand.h"

#include "annotationstore.h"
#include "stackplaces.h"
#include "vistrelgraphicsitem.h"

AddItemsCommand::AddItemsCommand(AnnotationStore *store,
                                 const QList<VistrelGraphicsItem *> &items,
                                 const QList<VistrelGraphicsItem *> &selectionBefore,
                                 const QString &text)
    : CanvasCommand(store, selectionBefore, text)
    , items(items)
    , stackIndexes(stackIndexesOf(store, items))
{
}

AddItemsCommand::~AddItemsCommand()
{
    if (!onCanvas) {
        qDeleteAll(items);
    }
}

void AddItemsCommand::apply()
{
    insertAtStackIndexes(store(), items, stackIndexes);
    onCanvas = true;
}

void AddItemsCommand::revert()
{
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        store()->takeAnnotation(item);
    }
    onCanvas = false;
}
