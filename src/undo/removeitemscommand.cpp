// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "removeitemscommand.h"

#include "annotationstore.h"
#include "stackplaces.h"
#include "vistrelgraphicsitem.h"

RemoveItemsCommand::RemoveItemsCommand(AnnotationStore *store, const QList<VistrelGraphicsItem *> &items, const QString &text)
    : QUndoCommand(text)
    , store(store)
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

void RemoveItemsCommand::undo()
{
    insertAtStackIndexes(store, items, stackIndexes);
    onCanvas = true;
    store->selectAnnotations(items);
}

void RemoveItemsCommand::redo()
{
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        store->takeAnnotation(item);
    }
    onCanvas = false;
}
