// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPainterPath>
#include <QPointF>

// The arrow's outline, built in its own frame: head at the origin, shaft along the negative x axis.
namespace ArrowGeometry
{
// The rotation in degrees (clockwise on screen) that turns the positive x axis towards from -> to;
// between -360 and 0, and 0 when the points coincide.
double angle(const QPointF &from, const QPointF &to);

// The length below which an arrow of the given size shrinks.
double shrinkLength(double size);

// The size the head is drawn with: the given size, shrunk linearly down to 0.15 for short arrows.
double headSize(double length, double size);

// Barbed head and tapering, slightly curved shaft whose end lies one unit beyond the tail.
QPainterPath outline(const QPointF &tail, const QPointF &head, double size);
}
