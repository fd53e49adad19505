// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QUndoCommand>

class AnnotationStore;
class VistrelGraphicsItem;

/**
 * Items that were added on top of the stack: drawn or pasted. Undoing takes
 * them out again; while undone the command owns them.
 */
class AddItemsCommand : public QUndoCommand
{
public:
    // The items are already on the canvas, the topmost ones in the given order.
    AddItemsCommand(AnnotationStore *store, const QList<VistrelGraphicsItem *> &items, const QString &text);
    ~AddItemsCommand() override;

    void undo() override;
    void redo() override;

private:
    AnnotationStore *store;
    QList<VistrelGraphicsItem *> items;
    QList<int> stackIndexes;
    bool onCanvas = true;
};
