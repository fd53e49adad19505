// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "abstractgraphicsrectitem.h"

class QGraphicsEllipseItem;

// The ellipse annotation: an outline drawn by dragging a rectangle.
class EllipseGraphicsItem : public AbstractGraphicsRectItem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit EllipseGraphicsItem(QGraphicsItem *parent = nullptr);

    QRectF rect() const override;
    void setRect(const QRectF &rect) override;

private:
    QGraphicsEllipseItem *ellipseItem() const;
};
