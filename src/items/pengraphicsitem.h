// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "freehandgraphicsitem.h"

/**
 * The pen: an opaque stroke drawn by hand, 2 to 16 pixels wide, with the
 * shadow the other annotations cast.
 */
class PenGraphicsItem : public FreehandGraphicsItem
{
    Q_OBJECT

public:
    static constexpr double sizeMinimum = 2.0;
    static constexpr double sizeMaximum = 16.0;
    static constexpr double sizePivot = 5.0;

    Q_INVOKABLE explicit PenGraphicsItem(QGraphicsItem *parent = nullptr);
};
