// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "itemstate.h"

#include <QList>
#include <QRectF>

class QGraphicsItem;
class QGraphicsScene;
class QPixmap;

/**
 * What a canvas's final picture is made of: the picture, the scene's area,
 * and each annotation with its state in stacking order. Two equal contents
 * flatten to the same pixels; the selection and the text cursor are not part
 * of it, as the final picture has neither.
 */
class CanvasContent
{
public:
    CanvasContent() = default;
    static CanvasContent of(const QGraphicsScene *scene, const QPixmap &picture);

    bool isNull() const;
    bool hasAnnotations() const;
    bool operator==(const CanvasContent &other) const;
    bool operator!=(const CanvasContent &other) const;

private:
    struct Annotation {
        const QGraphicsItem *item = nullptr;
        const void *type = nullptr;
        qreal z = 0;
        bool visible = true;
        ItemState state;
        /// The revisions of the texts inside it, which carry formatting its state leaves out.
        QList<int> textRevisions;
    };

    qint64 pictureKey = 0;
    QRectF area;
    QList<Annotation> annotations;
};
