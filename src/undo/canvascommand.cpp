// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvascommand.h"

#include "annotationstore.h"

// Wraps the apply() and revert() of the subclasses so that undo() and redo() also restore the
// selection. QUndoStack calls redo() on push as well; the pushed flag marks that first call, which
// records the selection instead of restoring it.
CanvasCommand::CanvasCommand(AnnotationStore *store, const QList<VistrelGraphicsItem *> &selectionBefore, const QString &text)
    : QUndoCommand(text)
    , annotationStore(store)
    , selectionBefore(selectionBefore)
{
}

void CanvasCommand::undo()
{
    revert();
    // After revert(), because items to be selected may only then be back on the canvas.
    annotationStore->selectAnnotations(selectionBefore);
}

void CanvasCommand::redo()
{
    if (!pushed) {
        pushed = true;
        if (!isAppliedWhenPushed()) {
            apply();
        }
        selectionAfter = annotationStore->selectedAnnotations();
        return;
    }
    apply();
    annotationStore->selectAnnotations(selectionAfter);
}

AnnotationStore *CanvasCommand::store() const
{
    return annotationStore;
}

bool CanvasCommand::isAppliedWhenPushed() const
{
    return true;
}

void CanvasCommand::takeSelectionAfter(const CanvasCommand *later)
{
    selectionAfter = later->selectionAfter;
}
