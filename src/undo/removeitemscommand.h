// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QUndoCommand>

class AnnotationStore;
class VistrelGraphicsItem;

/**
 * Selected items deleted. Doing it takes them out of the canvas, and the
 * command owns them until it is undone; undoing puts them back where they lay
 * in the stack, selected.
 */
class RemoveItemsCommand : public QUndoCommand
{
public:
    RemoveItemsCommand(AnnotationStore *store, const QList<VistrelGraphicsItem *> &items, const QString &text);
    ~RemoveItemsCommand() override;

    void undo() override;
    void redo() override;

private:
    AnnotationStore *store;
    QList<VistrelGraphicsItem *> items;
    QList<int> stackIndexes;
    bool onCanvas = true;
};
