// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "itemchangetracker.h"

#include "annotationstore.h"
#include "changeitemscommand.h"
#include "vistrelgraphicsitem.h"

// Takes a snapshot of items when a gesture begins and compares it with their state when it ends.
// begin() fills items and before in step, so one index serves both; finish() passes on just the
// entries that differ and resets the tracker through cancel(). Items are held by QPointer, so one
// destroyed during the gesture reads as null and is skipped.
void ItemChangeTracker::begin(const AnnotationStore *store, const QList<VistrelGraphicsItem *> &trackedItems)
{
    cancel();
    const QList<VistrelGraphicsItem *> selection = store->selectedAnnotations();
    for (VistrelGraphicsItem *item : selection) {
        selectionBefore.append(item);
    }
    for (VistrelGraphicsItem *item : trackedItems) {
        // Given A, A and null, one entry for A remains, so a command can't hold the same item
        // twice.
        if (item && !isTracking(item)) {
            items.append(item);
            before.append(ItemState::of(item));
        }
    }
    tracking = true;
}

void ItemChangeTracker::cancel()
{
    items.clear();
    before.clear();
    selectionBefore.clear();
    tracking = false;
}

bool ItemChangeTracker::isTracking() const
{
    return tracking;
}

bool ItemChangeTracker::isTracking(const VistrelGraphicsItem *item) const
{
    for (const QPointer<VistrelGraphicsItem> &tracked : items) {
        if (tracked == item) {
            return true;
        }
    }
    return false;
}

bool ItemChangeTracker::hasChanges() const
{
    for (int i = 0; i < items.size(); ++i) {
        // An item destroyed since begin() counts as unchanged.
        if (items.at(i) && !before.at(i).sameContent(ItemState::of(items.at(i)))) {
            return true;
        }
    }
    return false;
}

ChangeItemsCommand *ItemChangeTracker::finish(AnnotationStore *store, const QString &text, const QString &mergeKey)
{
    QList<VistrelGraphicsItem *> changed;
    QList<ItemState> changedBefore;
    QList<ItemState> changedAfter;
    for (int i = 0; i < items.size(); ++i) {
        VistrelGraphicsItem *item = items.at(i);
        if (!item) {
            continue;
        }
        const ItemState after = ItemState::of(item);
        if (!before.at(i).sameContent(after)) {
            changed.append(item);
            changedBefore.append(before.at(i));
            changedAfter.append(after);
        }
    }
    QList<VistrelGraphicsItem *> selection;
    for (VistrelGraphicsItem *item : qAsConst(selectionBefore)) {
        if (item) {
            selection.append(item);
        }
    }
    // Comes after the copying above, because it empties selectionBefore and the snapshot lists; it
    // also ends the tracking when nothing changed.
    cancel();
    if (changed.isEmpty()) {
        return nullptr;
    }
    // The caller owns the new command until it hands it on.
    return new ChangeItemsCommand(store, changed, changedBefore, changedAfter, selection, text, mergeKey);
}
