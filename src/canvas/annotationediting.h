// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "annotationstack.h"

#include <QList>

#include <functional>

class AnnotationStore;
class QString;
class QUndoCommand;
class VistrelGraphicsItem;

/**
 * The edits of the selected annotations that the canvas's keys and menu
 * make: copy and paste, delete, the arrow-key moves and the restacking. Each
 * change becomes one undo command.
 */
class AnnotationEditing
{
public:
    using AddToScene = std::function<void(VistrelGraphicsItem *item)>;
    using Record = std::function<void(QUndoCommand *command)>;

    /// @p store is the canvas's: its selection, and what the commands change;
    /// @p addToScene puts a pasted item on the canvas; @p record takes each command.
    AnnotationEditing(AnnotationStore *store, AnnotationStack *stack, const AddToScene &addToScene, const Record &record);
    ~AnnotationEditing();

    /// Keeps copies of the selected items; nothing when none is selected.
    void copy();
    /// Puts the copies on the canvas, a little down and to the left of their originals.
    void paste();
    void removeSelected();
    /// Moves the selected items; moves with the same @p mergeKey undo together.
    void moveSelectedBy(int dx, int dy, const QString &mergeKey);
    /// Moves the first selected item to @p end of the stack.
    void restackSelected(AnnotationStack::End end);

private:
    AnnotationStore *store;
    AnnotationStack *stack;
    AddToScene addToScene;
    Record record;
    QList<VistrelGraphicsItem *> copiedItems;
};
