// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "strokepath.h"

#include <QLineF>

// Thins the pointer's samples, then runs a curve through the middles between those left;
// smoothed() calls kept() itself, so it takes raw samples.
QPolygonF StrokePath::kept(const QPolygonF &samples)
{
    QPolygonF points;
    points.reserve(samples.size());
    for (const QPointF &sample : samples) {
        // Measured from the last kept point, so slow movement still adds up: of x = 0, 1, 2 the 1
        // goes and the 2 stays.
        if (points.isEmpty() || QLineF(points.last(), sample).length() >= tremble) {
            points.append(sample);
        }
    }
    // The end is where the pointer stopped.
    if (samples.size() > 1 && points.last() != samples.last()) {
        // The end replaces the last kept point, but not the start: 0, 2, 3 gives 0, 3, while 0, 1
        // gives 0, 1.
        if (points.size() > 1) {
            points.last() = samples.last();
        } else {
            points.append(samples.last());
        }
    }
    return points;
}

QPainterPath StrokePath::smoothed(const QPolygonF &samples)
{
    const QPolygonF points = kept(samples);
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    path.moveTo(points.first());
    if (points.size() == 1) {
        // A dot: the round caps of a line of no length.
        path.lineTo(points.first());
        return path;
    }
    const auto middle = [&points](int i) {
        return (points.at(i) + points.at(i + 1)) / 2;
    };
    path.lineTo(middle(0));
    // Each middle lies on the line between two control points, so neighbouring curves join without
    // a corner. For (0,0), (10,0), (10,10) one curve bends round (10,0) from (5,0) to (10,5).
    for (int i = 1; i + 1 < points.size(); ++i) {
        path.quadTo(points.at(i), middle(i));
    }
    path.lineTo(points.last());
    return path;
}
