// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "abstractgraphicsrectitem.h"

class QGraphicsRectItem;

// The box annotation: an outline drawn by dragging a rectangle.
class BoxGraphicsItem : public AbstractGraphicsRectItem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit BoxGraphicsItem(QGraphicsItem *parent = nullptr);

    QRectF rect() const override;
    void setRect(const QRectF &rect) override;

private:
    QGraphicsRectItem *boxItem() const;
};
