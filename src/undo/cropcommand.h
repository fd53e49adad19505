// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascommand.h"

#include <QPixmap>
#include <QRect>

// The picture cut to a rectangle of its pixels, the annotations moved with
// it so that they keep their place on what is left. Pushing it crops.
class CropCommand : public CanvasCommand
{
public:
    CropCommand(AnnotationStore *store, const QRect &kept, const QList<VistrelGraphicsItem *> &selectionBefore, const QString &text);

private:
    bool isAppliedWhenPushed() const override;
    void apply() override;
    void revert() override;

    QRect kept;
    QPixmap uncropped;
};
