// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "changeitemscommand.h"

#include "annotationstore.h"

// Switches a fixed list of items between two lists of states matched by index, so items, before
// and after must have the same length. mergeWith() folds a later command in by keeping this one's
// before and taking the other's after.
ChangeItemsCommand::ChangeItemsCommand(AnnotationStore *store,
                                       const QList<VistrelGraphicsItem *> &items,
                                       const QList<ItemState> &before,
                                       const QList<ItemState> &after,
                                       const QList<VistrelGraphicsItem *> &selectionBefore,
                                       const QString &text,
                                       const QString &mergeKey)
    : CanvasCommand(store, selectionBefore, text)
    , items(items)
    , before(before)
    , after(after)
    , mergeKey(mergeKey)
{
}

int ChangeItemsCommand::id() const
{
    // QUndoStack attempts no merge for -1, so a command without a key stays a step of its own.
    return mergeKey.isEmpty() ? -1 : commandId;
}

bool ChangeItemsCommand::mergeWith(const QUndoCommand *other)
{
    const auto later = static_cast<const ChangeItemsCommand *>(other);
    // The scene may list the same selection in another order.
    if (later->mergeKey != mergeKey || later->items.size() != items.size()) {
        return false;
    }
    QList<ItemState> merged;
    for (VistrelGraphicsItem *item : qAsConst(items)) {
        const int index = later->items.indexOf(item);
        if (index < 0) {
            return false;
        }
        // Follows this command's item order: with items A, B here and B, A in the later one, its
        // states are stored as those of A, then B.
        merged.append(later->after.at(index));
    }
    // Assigned only once each item was found, so a refused merge leaves this command unchanged.
    after = merged;
    takeSelectionAfter(later);
    bool changed = false;
    for (int i = 0; i < items.size() && !changed; ++i) {
        changed = !before.at(i).sameContent(after.at(i));
    }
    // Back where it started: nothing left to undo.
    setObsolete(!changed);
    return true;
}

void ChangeItemsCommand::apply()
{
    applyStates(after);
}

void ChangeItemsCommand::revert()
{
    applyStates(before);
}

void ChangeItemsCommand::applyStates(const QList<ItemState> &states)
{
    for (int i = 0; i < items.size(); ++i) {
        store()->applyState(items.at(i), states.at(i));
    }
}
