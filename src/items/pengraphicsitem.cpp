// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pengraphicsitem.h"

#include "strokedpathitem.h"

#include <QGraphicsDropShadowEffect>

// Gives the freehand stroke the pen's own width range and, if the shape has a drop shadow, offsets
// it by 3 both ways.
PenGraphicsItem::PenGraphicsItem(QGraphicsItem *parent)
    : FreehandGraphicsItem(new StrokedPathItem, Scale(sizeMinimum, sizeMaximum, sizePivot), parent)
{
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(shapeItem()->graphicsEffect())) {
        shadow->setOffset(3, 3);
    }
}
