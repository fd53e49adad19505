// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "arrowgeometry.h"

#include "scale.h"

#include <QLineF>
#include <QPolygonF>
#include <QtMath>

namespace
{
// Builds the arrow as one path whose shape depends on the distance between its ends and on the
// size, never on their direction. The direction goes into angle() alone, so a caller has to rotate
// and place the path itself.
constexpr double smallestHeadSize = 0.15;
// The shaft's curvature does not follow the size.
constexpr double shaftBulge = 1.2;
}

namespace ArrowGeometry
{
double angle(const QPointF &from, const QPointF &to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        return 0;
    }
    double theta = std::acos(dx / length) * 180.0 / M_PI;
    // acos() yields only 0 to 180, so targets further down the screen are mirrored: straight down
    // gives 90, then 270, and returns -270, while straight up returns -90.
    if (to.y() > from.y()) {
        theta = 360.0 - theta;
    }
    return -theta;
}

double shrinkLength(double size)
{
    return 12.0 + 20.0 * size;
}

double headSize(double length, double size)
{
    const double threshold = shrinkLength(size);
    // At size 1 the threshold is 12 + 20 = 32, so an arrow of length 32 keeps its full head.
    if (length < threshold) {
        return Scale::convert(length, 0, threshold, threshold, smallestHeadSize, size, size);
    }
    return size;
}

QPainterPath outline(const QPointF &tail, const QPointF &head, double size)
{
    const double length = QLineF(tail, head).length();
    const double s = headSize(length, size);

    const QPointF tip(0, 0);
    const QPointF lowerBarb(-20 * s, 10 * s);
    const QPointF notch(-17 * s, 0);
    const QPointF upperBarb(-20 * s, -10 * s);
    // A point on the edge from notch to barb, about (-18.3, 4.3) at s = 1, which makes the shaft
    // some 8.6 wide where it meets the head.
    const QPointF root = (2 * notch + 1.5 * lowerBarb) / 3.5;

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF({tip, lowerBarb, notch, upperBarb}));
    path.closeSubpath();

    path.moveTo(root);
    path.quadTo(QPointF(-length / 2, shaftBulge), QPointF(-(length + 1), 0));
    path.quadTo(QPointF(-length / 2, -shaftBulge), QPointF(root.x(), -root.y()));
    path.lineTo(notch);
    path.lineTo(root);
    path.closeSubpath();
    return path;
}
}
