// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPainterPath>
#include <QPolygonF>

// The paths of strokes drawn by hand.
namespace StrokePath
{
// Samples this close to the one kept before are left out: they are the
// hand's tremble, not the stroke.
constexpr double tremble = 1.5;

// The samples a stroke keeps of the pointer's positions.
QPolygonF kept(const QPolygonF &samples);

// A smooth path along the kept samples: from the first to the last through
// the middles between neighbours, bending round each sample in between (its
// control point), so that the corners of the pointer's path round off.
QPainterPath smoothed(const QPolygonF &samples);
}
