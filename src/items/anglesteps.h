// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPointF>

// Lines kept to steps of their angle, as they are drawn with Shift held.
namespace AngleSteps
{
constexpr double step = 15.0;

// The point as far from @p from as @p to, in the direction of whole steps
// (in degrees) nearest to the one from @p from to @p to.
QPointF snapped(const QPointF &from, const QPointF &to, double stepDegrees = step);
}
