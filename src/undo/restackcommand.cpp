// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "restackcommand.h"

#include "annotationstore.h"

RestackCommand::RestackCommand(AnnotationStore *store,
                               VistrelGraphicsItem *item,
                               const QList<VistrelGraphicsItem *> &orderBefore,
                               const QList<VistrelGraphicsItem *> &orderAfter,
                               const QString &text)
    : QUndoCommand(text)
    , store(store)
    , item(item)
    , orderBefore(orderBefore)
    , orderAfter(orderAfter)
{
}

void RestackCommand::undo()
{
    store->setAnnotationOrder(orderBefore);
    store->selectAnnotations({item});
}

void RestackCommand::redo()
{
    if (!pushed) {
        // Pushed right after the canvas restacked, with the selection the user made.
        pushed = true;
        return;
    }
    store->setAnnotationOrder(orderAfter);
    store->selectAnnotations({item});
}
