// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QUndoCommand>

class AnnotationStore;
class VistrelGraphicsItem;

// An item moved on top or on bottom of the stack; it is selected after undo and redo.
class RestackCommand : public QUndoCommand
{
public:
    RestackCommand(AnnotationStore *store,
                   VistrelGraphicsItem *item,
                   const QList<VistrelGraphicsItem *> &orderBefore,
                   const QList<VistrelGraphicsItem *> &orderAfter,
                   const QString &text);

    void undo() override;
    void redo() override;

private:
    AnnotationStore *store;
    VistrelGraphicsItem *item;
    QList<VistrelGraphicsItem *> orderBefore;
    QList<VistrelGraphicsItem *> orderAfter;
    bool pushed = false;
};
