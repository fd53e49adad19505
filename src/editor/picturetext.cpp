// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturetext.h"

#include "boxgraphicsitem.h"
#include "snapshotcanvas.h"

#include <QGraphicsScene>

namespace PictureText
{
// Unites the scene rectangles of the selected boxes and cuts that area out of the unannotated
// picture; with no box selected, the whole picture is returned.
QImage pictureToRead(const SnapshotCanvas *canvas)
{
    const QImage picture = canvas->originalPicture();
    if (picture.isNull() || !canvas->scene()) {
        return picture;
    }
    QRectF area;
    const QList<QGraphicsItem *> selected = canvas->scene()->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto box = qobject_cast<BoxGraphicsItem *>(item->toGraphicsObject())) {
            area |= box->mapRectToScene(box->rect());
        }
    }
    if (area.isNull()) {
        return picture;
    }
    // Every pixel the boxes touch, within the picture.
    const QRect pixels = area.toAlignedRect() & picture.rect();
    // Boxes lying wholly outside the picture give a null image, not the whole picture.
    return pixels.isEmpty() ? QImage() : picture.copy(pixels);
}
}
