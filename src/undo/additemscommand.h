// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascommand.h"

/**
 * Items that were added on top of the stack: drawn or pasted. Undoing takes
 * them out again; while undone the command owns them.
 */
class AddItemsCommand : public CanvasCommand
{
public:
    // The items are already on the canvas.
    AddItemsCommand(AnnotationStore *store,
                    const QList<VistrelGraphicsItem *> &items,
                    const QList<VistrelGraphicsItem *> &selectionBefore,
                    const QString &text);
    ~AddItemsCommand() override;

private:
    void apply() override;
    void revert() override;

    QList<VistrelGraphicsItem *> items;
    QList<int> stackIndexes;
    bool onCanvas = true;
};
