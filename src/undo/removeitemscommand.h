// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascommand.h"

/**
 * Items deleted. Pushing the command takes them out of the canvas, and it
 * owns them until it is undone; undoing puts them back where they lay in the
 * stack.
 */
class RemoveItemsCommand : public CanvasCommand
{
public:
    RemoveItemsCommand(AnnotationStore *store,
                       const QList<VistrelGraphicsItem *> &items,
                       const QList<VistrelGraphicsItem *> &selectionBefore,
                       const QString &text);
    ~RemoveItemsCommand() override;

private:
    bool isAppliedWhenPushed() const override;
    void apply() override;
    void revert() override;

    QList<VistrelGraphicsItem *> items;
    QList<int> stackIndexes;
    bool onCanvas = true;
};
