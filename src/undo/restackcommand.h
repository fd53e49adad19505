// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascommand.h"

// The stacking order changed: an item moved on top or on bottom.
class RestackCommand : public CanvasCommand
{
public:
    // The canvas is already in the order after.
    RestackCommand(AnnotationStore *store,
                   const QList<VistrelGraphicsItem *> &orderBefore,
                   const QList<VistrelGraphicsItem *> &selectionBefore,
                   const QString &text);

private:
    void apply() override;
    void revert() override;

    QList<VistrelGraphicsItem *> orderBefore;
    QList<VistrelGraphicsItem *> orderAfter;
};
