// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsPathItem>

/**
 * The shape of a stroke: a path drawn with a pen and no fill, which takes
 * the pointer on the stroke only, not in what an open path would enclose.
 * It may multiply with what lies under it, as a highlighter does: white
 * takes its colour, black stays black.
 */
class StrokedPathItem : public QGraphicsPathItem
{
public:
    explicit StrokedPathItem(QGraphicsItem *parent = nullptr);

    void setMultiplying(bool multiplying);
    bool isMultiplying() const;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool multiplying = false;
};
