// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "additemscommand.h"

#include "annotationstore.h"
#include "stackplaces.h"
#include "vistrelgraphicsitem.h"

AddItemsCommand::AddItemsCommand(AnnotationStore *store, const QList<VistrelGraphicsItem *> &items, const QString &text)
    : QUndoCommand(text)
    , store(store)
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

void AddItemsCommand::undo()
{
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        store->takeAnnotation(item);
    }
    onCanvas = false;
    store->selectAnnotations({});
}

void AddItemsCommand::redo()
{
    if (onCanvas) {
        // Pushed right after the items were added.
        return;
    }
    insertAtStackIndexes(store, items, stackIndexes);
    onCanvas = true;
    store->selectAnnotations({});
}
