// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "restackcommand.h"

#include "annotationstore.h"

// Switches the canvas between two complete stacking orders. The caller supplies the earlier one,
// while the later one is read from the store here, so the restacking must be done before the
// command is constructed.
RestackCommand::RestackCommand(AnnotationStore *store,
                               const QList<VistrelGraphicsItem *> &orderBefore,
                               const QList<VistrelGraphicsItem *> &selectionBefore,
                               const QString &text)
    : CanvasCommand(store, selectionBefore, text)
    , orderBefore(orderBefore)
    , orderAfter(store->annotationOrder())
{
}

void RestackCommand::apply()
{
    store()->setAnnotationOrder(orderAfter);
}

void RestackCommand::revert()
{
    store()->setAnnotationOrder(orderBefore);
}
