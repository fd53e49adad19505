// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascommand.h"
#include "itemstate.h"

#include <QString>

/**
 * Items that stay on the canvas but changed: moved, reshaped, given another
 * property value or another text. Undo and redo give them back their whole
 * state from before or after.
 *
 * A later command with the same non-empty merge key on the same items folds
 * into this one, so that arrow-key steps or the values of one slider drag
 * undo together.
 */
class ChangeItemsCommand : public CanvasCommand
{
public:
    static constexpr int commandId = 1;

    // The items have already changed from the states before to those after.
    ChangeItemsCommand(AnnotationStore *store,
                       const QList<VistrelGraphicsItem *> &items,
                       const QList<ItemState> &before,
                       const QList<ItemState> &after,
                       const QList<VistrelGraphicsItem *> &selectionBefore,
                       const QString &text,
                       const QString &mergeKey = QString());

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply() override;
    void revert() override;
    void applyStates(const QList<ItemState> &states);

    QList<VistrelGraphicsItem *> items;
    QList<ItemState> before;
    QList<ItemState> after;
    QString mergeKey;
};
