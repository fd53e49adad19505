// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "itemstate.h"

#include <QList>
#include <QPointer>
#include <QString>

class AnnotationStore;
class ChangeItemsCommand;
class VistrelGraphicsItem;

/**
 * Watches items through one gesture (a drag, a property change, a typing
 * session) and turns what changed into one command at its end.
 */
class ItemChangeTracker
{
public:
    // Remembers the items' states and the selection now; whatever was tracked before is dropped.
    void begin(const AnnotationStore *store, const QList<VistrelGraphicsItem *> &items);
    void cancel();
    bool isTracking() const;
    bool isTracking(const VistrelGraphicsItem *item) const;
    // Whether a tracked item differs from its state at begin().
    bool hasChanges() const;

    // Ends the tracking: a command for the items that changed, or null when none did.
    ChangeItemsCommand *finish(AnnotationStore *store, const QString &text, const QString &mergeKey = QString());

private:
    QList<QPointer<VistrelGraphicsItem>> items;
    QList<ItemState> before;
    QList<QPointer<VistrelGraphicsItem>> selectionBefore;
    bool tracking = false;
};
