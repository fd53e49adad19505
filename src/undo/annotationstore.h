// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>

class ItemState;
class QPixmap;
class QPointF;
class VistrelGraphicsItem;

/**
 * The annotation items of a canvas as the undo commands change them. Nothing
 * done through it is recorded again as an edit.
 */
class AnnotationStore
{
public:
    virtual ~AnnotationStore() = default;

    // The annotation items from the bottom of the stack to the top.
    virtual QList<VistrelGraphicsItem *> annotationOrder() const = 0;
    // Restacks the items, which are the ones on the canvas, bottom first.
    virtual void setAnnotationOrder(const QList<VistrelGraphicsItem *> &order) = 0;
    // Puts an item taken out before back into the scene at a place of the stack (0 is the bottom).
    virtual void insertAnnotation(VistrelGraphicsItem *item, int stackIndex) = 0;
    // Takes an item out of the scene and the stack without destroying it.
    virtual void takeAnnotation(VistrelGraphicsItem *item) = 0;
    virtual void applyState(VistrelGraphicsItem *item, const ItemState &state) = 0;
    virtual QList<VistrelGraphicsItem *> selectedAnnotations() const = 0;
    // Makes exactly these items the selection.
    virtual void selectAnnotations(const QList<VistrelGraphicsItem *> &items) = 0;
    // The picture under the annotations.
    virtual QPixmap picture() const = 0;
    // Shows another picture under the annotations and moves each of them by
    // @p shift, so that they keep their place on it.
    virtual void replacePicture(const QPixmap &picture, const QPointF &shift) = 0;
};
