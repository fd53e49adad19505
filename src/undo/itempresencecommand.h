// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascommand.h"

/**
 * Items that come onto the canvas or leave it. While they are off the canvas
 * the command owns them; putting them back puts each where it lay in the
 * stack.
 */
class ItemPresenceCommand : public CanvasCommand
{
public:
    // The items are on the canvas now.
    ItemPresenceCommand(AnnotationStore *store,
                        const QList<VistrelGraphicsItem *> &items,
                        const QList<VistrelGraphicsItem *> &selectionBefore,
                        const QString &text);
    ~ItemPresenceCommand() override;

protected:
    void putOnCanvas();
    void takeOffCanvas();

private:
    QList<VistrelGraphicsItem *> items;
    QList<int> stackIndexes;
    bool onCanvas = true;
};
