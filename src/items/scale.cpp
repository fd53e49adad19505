// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "scale.h"

#include <QDebug>

// Holds a value with its range and carries it into other ranges through convert(), which treats
// the parts below and above the pivot as separate straight lines. Without a given pivot, the
// middle of the range serves. The type is registered with Qt's meta type system as the program
// loads.
Scale::Scale(double min, double max)
    : Scale(min, max, (min + max) * 0.5)
{
}

// The value starts at the minimum until setValue() is called.
Scale::Scale(double min, double max, double pivot)
    : minimum(min)
    , maximum(max)
    , pivotValue(pivot)
    , current(min)
{
}

double Scale::min() const
{
    return minimum;
}

double Scale::max() const
{
    return maximum;
}

double Scale::pivot() const
{
    return pivotValue;
}

double Scale::value() const
{
    return current;
}

void Scale::setScale(double min, double max)
{
    setScale(min, max, (min + max) * 0.5);
}

// Only the range changes; the value keeps its number and is not carried over.
void Scale::setScale(double min, double max, double pivot)
{
    minimum = min;
    maximum = max;
    pivotValue = pivot;
}

void Scale::setValue(double value)
{
    current = value;
}

double Scale::value(double min, double max, double pivot) const
{
    return convert(current, minimum, maximum, pivotValue, min, max, pivot);
}

double Scale::convert(double value, double fromMin, double fromMax, double fromPivot, double toMin, double toMax, double toPivot)
{
    // Returns the value exactly, without rounding errors from the arithmetic below.
    if (fromMax == toMax && fromPivot == toPivot && fromMin == toMin) {
        return value;
    }
    if (value >= fromPivot) {
        // A half of zero width holds nothing but the pivot: whatever falls into it lands on the target pivot.
        if (fromMax == fromPivot) {
            return toPivot;
        }
        // From 0 to 10 with pivot 5 into 6 to 40 with pivot 12, 7.5 becomes 2.5 * 28 / 5 + 12 =
        // 26.
        return (value - fromPivot) * (toMax - toPivot) / (fromMax - fromPivot) + toPivot;
    }
    if (fromPivot == fromMin) {
        return toPivot;
    }
    // In the same ranges, 2.5 becomes 2.5 * 6 / 5 + 6 = 9.
    return (value - fromMin) * (toPivot - toMin) / (fromPivot - fromMin) + toMin;
}

void Scale::registerMetaType()
{
    // A static local is initialised once, so later calls register nothing again.
    static const bool registered = [] {
        qRegisterMetaType<Scale>("Scale");
        // Lets variants holding scales be compared by operator==.
        QMetaType::registerEqualsComparator<Scale>();
        return true;
    }();
    Q_UNUSED(registered)
}

bool operator==(const Scale &a, const Scale &b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum && a.pivotValue == b.pivotValue && a.current == b.current;
}

bool operator!=(const Scale &a, const Scale &b)
{
    return !(a == b);
}

QDebug operator<<(QDebug debug, const Scale &scale)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Scale(" << scale.min() << ", " << scale.max() << ", pivot " << scale.pivot() << ", value " << scale.value() << ')';
    return debug;
}

namespace
{
void registerScaleAtStart()
{
    Scale::registerMetaType();
}
}
Q_CONSTRUCTOR_FUNCTION(registerScaleAtStart)
