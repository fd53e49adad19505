// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QUndoCommand>

class AnnotationStore;
class VistrelGraphicsItem;

/**
 * One edit of the canvas's annotations. Undo and redo also give back the
 * selection the canvas had before and after the edit: in a history without
 * branches the same items are on the canvas whenever that point is reached.
 */
class CanvasCommand : public QUndoCommand
{
public:
    void undo() final;
    void redo() final;

protected:
    // selectionBefore: the selection when the edit began.
    CanvasCommand(AnnotationStore *store, const QList<VistrelGraphicsItem *> &selectionBefore, const QString &text);

    AnnotationStore *store() const;
    // Whether the canvas already made the change when the command is pushed; otherwise
    // the push makes it.
    virtual bool isAppliedWhenPushed() const;
    virtual void apply() = 0;
    virtual void revert() = 0;
    // For commands that fold a later one into themselves.
    void takeSelectionAfter(const CanvasCommand *later);

private:
    AnnotationStore *annotationStore;
    QList<VistrelGraphicsItem *> selectionBefore;
    QList<VistrelGraphicsItem *> selectionAfter;
    bool pushed = false;
};
