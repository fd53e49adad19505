// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QMetaType>

class QDebug;

/**
 * A size value together with the range it belongs to.
 *
 * Each side of a size exchange keeps its own range (slider steps, pen widths,
 * diameters...). A receiver carries the value into its own range with
 * value(min, max, pivot): piecewise linearly, the pivot of one range landing on
 * the pivot of the other and each half stretched onto the matching half.
 * Nothing is clamped; values outside the range are extrapolated.
 */
class Scale
{
public:
    Scale() = default;
    Scale(double min, double max);
    Scale(double min, double max, double pivot);
    Scale(const Scale &other) = default;
    Scale &operator=(const Scale &other) = default;

    double min() const;
    double max() const;
    double pivot() const;
    double value() const;

    void setScale(double min, double max);
    void setScale(double min, double max, double pivot);
    void setValue(double value);

    // This scale's value carried into the range (min, max, pivot).
    double value(double min, double max, double pivot) const;

    static double convert(double value, double fromMin, double fromMax, double fromPivot, double toMin, double toMax, double toPivot);

    // Registers the meta type "Scale" with its equality comparison; safe to call repeatedly.
    static void registerMetaType();

    friend bool operator==(const Scale &a, const Scale &b);
    friend bool operator!=(const Scale &a, const Scale &b);

private:
    double minimum = 0.0;
    double maximum = 0.0;
    double pivotValue = 0.0;
    double current = 0.0;
};

QDebug operator<<(QDebug debug, const Scale &scale);

Q_DECLARE_METATYPE(Scale)
