// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "changeitemscommand.h"

#include "annotationstore.h"

ChangeItemsCommand::ChangeItemsCommand(AnnotationStore *store,
                                       const QList<VistrelGraphicsItem *> &items,
                                       const QList<ItemState> &before,
                                       const QList<ItemState> &after,
                                       const QString &text,
                                       const QString &mergeKey)
    : QUndoCommand(text)
    , store(store)
    , items(items)
    , before(before)
    , after(after)
    , mergeKey(mergeKey)
{
}

void ChangeItemsCommand::undo()
{
    apply(before);
}

void ChangeItemsCommand::redo()
{
    if (!pushed) {
        // Pushed right after the change happened.
        pushed = true;
        return;
    }
    apply(after);
}

int ChangeItemsCommand::id() const
{
    return mergeKey.isEmpty() ? -1 : commandId;
}

bool ChangeItemsCommand::mergeWith(const QUndoCommand *other)
{
    const auto next = static_cast<const ChangeItemsCommand *>(other);
    // The scene may list the same selection in another order.
    if (next->mergeKey != mergeKey || next->items.size() != items.size()) {
        return false;
    }
    QList<ItemState> merged;
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        const int index = next->items.indexOf(item);
        if (index < 0) {
            return false;
        }
        merged.append(next->after.at(index));
    }
    after = merged;
    bool changed = false;
    for (int i = 0; i < items.size() && !changed; ++i) {
        changed = !before.at(i).sameContent(after.at(i));
    }
    // Back where it started: nothing left to undo.
    setObsolete(!changed);
    return true;
}

void ChangeItemsCommand::apply(const QList<ItemState> &states)
{
    QList<VistrelGraphicsItem *> selected;
    for (int i = 0; i < items.size(); ++i) {
        store->applyState(items.at(i), states.at(i));
        if (states.at(i).isSelected()) {
            selected.append(items.at(i));
        }
    }
    store->selectAnnotations(selected);
}
