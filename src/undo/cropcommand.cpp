// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "cropcommand.h"

#include "annotationstore.h"

// Cuts the picture to a rectangle and shifts the annotations against its corner, keeping the whole
// picture while the crop is applied so that it can be put back.
CropCommand::CropCommand(AnnotationStore *store, const QRect &kept, const QList<VistrelGraphicsItem *> &selectionBefore, const QString &text)
    : CanvasCommand(store, selectionBefore, text)
    , kept(kept)
{
}

bool CropCommand::isAppliedWhenPushed() const
{
    return false;
}

void CropCommand::apply()
{
    uncropped = store()->picture();
    // A corner at (30, 20) moves the annotations by (-30, -20).
    store()->replacePicture(uncropped.copy(kept), -QPointF(kept.topLeft()));
}

void CropCommand::revert()
{
    store()->replacePicture(uncropped, QPointF(kept.topLeft()));
    uncropped = QPixmap();
}
