// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "anglesteps.h"

#include <QLineF>

#include <cmath>

// Turns the line about its start at an unchanged length: 50° in steps of 15° becomes round(3.33) *
// 15 = 45°. Coincident points have no direction to round.
QPointF AngleSteps::snapped(const QPointF &from, const QPointF &to, double stepDegrees)
{
    const QLineF line(from, to);
    if (line.length() == 0 || stepDegrees <= 0) {
        return to;
    }
    QLineF kept = line;
    kept.setAngle(std::round(line.angle() / stepDegrees) * stepDegrees);
    return kept.p2();
}
