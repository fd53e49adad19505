// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "freehandgraphicsitem.h"

/**
 * The highlighter: a wide stroke drawn by hand that multiplies its colour
 * with what lies under it, as a marker on paper does: white turns its
 * colour, dark text stays dark and readable. It casts no shadow. Straight
 * with Shift.
 */
class HighlighterGraphicsItem : public FreehandGraphicsItem
{
    Q_OBJECT

public:
    static constexpr double sizeMinimum = 8.0;
    static constexpr double sizeMaximum = 40.0;
    static constexpr double sizePivot = 18.0;

    Q_INVOKABLE explicit HighlighterGraphicsItem(QGraphicsItem *parent = nullptr);

    // Only the selection's outline: the stroke paints itself, once, multiplied.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
