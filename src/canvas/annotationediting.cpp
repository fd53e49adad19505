// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "annotationediting.h"

#include "additemscommand.h"
#include "annotationstore.h"
#include "changeitemscommand.h"
#include "itemchangetracker.h"
#include "removeitemscommand.h"
#include "restackcommand.h"
#include "vistrelgraphicsitem.h"

#include <KLocalizedString>

namespace
{
// Turns the store's selection into edits that can be undone: an edit reads the selected
// annotations and hands one command to record, which takes it from there. The copied items belong
// to this object until paste moves them to the canvas and fills the list with fresh copies, so
// that paste can be repeated.
constexpr QPointF pasteOffset(-10, 10);
}

AnnotationEditing::AnnotationEditing(AnnotationStore *store, AnnotationStack *stack, const AddToScene &addToScene, const Record &record)
    : store(store)
    , stack(stack)
    , addToScene(addToScene)
    , record(record)
{
}

AnnotationEditing::~AnnotationEditing()
{
    // Pasted items have left this list, so only copies that never reached the canvas are deleted
    // here.
    qDeleteAll(copiedItems);
}

void AnnotationEditing::copy()
{
    const QList<VistrelGraphicsItem *> items = store->selectedAnnotations();
    // An empty selection keeps the earlier copies, which can still be pasted.
    if (items.isEmpty()) {
        return;
    }
    qDeleteAll(copiedItems);
    copiedItems.clear();
    for (const VistrelGraphicsItem *item : items) {
        copiedItems.append(item->copy());
    }
}

void AnnotationEditing::paste()
{
    QList<VistrelGraphicsItem *> nextCopies;
    QList<VistrelGraphicsItem *> pasted;
    while (!copiedItems.isEmpty()) {
        VistrelGraphicsItem *item = copiedItems.takeFirst();
        if (!item) {
            continue;
        }
        // A copy at (100, 50) lands at (90, 60).
        item->setPos(item->pos() + pasteOffset);
        addToScene(item);
        pasted.append(item);
        // Copied after the move, so a position the copy keeps carries the shift into the next
        // paste.
        nextCopies.append(item->copy());
    }
    copiedItems = nextCopies;
    if (!pasted.isEmpty()) {
        record(new AddItemsCommand(store, pasted, store->selectedAnnotations(), i18n("Paste")));
    }
}

void AnnotationEditing::removeSelected()
{
    const QList<VistrelGraphicsItem *> items = store->selectedAnnotations();
    if (items.isEmpty()) {
        return;
    }
    // The command takes the items out and keeps them for undo.
    record(new RemoveItemsCommand(store, items, items, i18n("Delete")));
}

void AnnotationEditing::moveSelectedBy(int dx, int dy, const QString &mergeKey)
{
    const QList<VistrelGraphicsItem *> items = store->selectedAnnotations();
    ItemChangeTracker change;
    // The tracker has to begin before the items move and finish after it, to have both states.
    change.begin(store, items);
    for (VistrelGraphicsItem *item : items) {
        item->moveBy(dx, dy);
    }
    record(change.finish(store, i18n("Move"), mergeKey));
}

void AnnotationEditing::restackSelected(AnnotationStack::End end)
{
    const QList<VistrelGraphicsItem *> items = store->selectedAnnotations();
    if (items.isEmpty()) {
        return;
    }
    // Taken first, as moveTo changes the stack at once and the command needs the old order.
    const QList<VistrelGraphicsItem *> before = stack->order();
    if (stack->moveTo(items.first(), end)) {
        record(new RestackCommand(store, before, items, end == AnnotationStack::End::Top ? i18n("Move on top") : i18n("Move on bottom")));
    }
}
