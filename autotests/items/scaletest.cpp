// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "scale.h"

#include <QMetaType>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <limits>

// Pins down how Scale maps a value between two ranges that each have a minimum, a maximum and a
// pivot. The mapping is linear on each side of the pivot, so minimum, pivot and maximum land on
// their counterparts even when the halves differ in length. Data rows go through the static
// conversion and through a Scale object, which must agree. Further cases cover stored state, exact
// results for identical ranges, halves of zero length and transport in a QVariant.
class ScaleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructors();
    void setScaleKeepsValue();
    void convert_data();
    void convert();
    void identicalRangesKeepBits_data();
    void identicalRangesKeepBits();
    void roundTripEverySliderStep();
    void degenerateHalf_data();
    void degenerateHalf();
    void travelsInVariant();
};

void ScaleTest::constructors()
{
    // Without an explicit pivot the midpoint is used, (2 + 10) / 2 = 6, and the value starts at
    // the minimum.
    const Scale midpoint(2, 10);
    QCOMPARE(midpoint.min(), 2.0);
    QCOMPARE(midpoint.max(), 10.0);
    QCOMPARE(midpoint.pivot(), 6.0);
    QCOMPARE(midpoint.value(), 2.0);

    const Scale pivoted(3, 12, 5);
    QCOMPARE(pivoted.pivot(), 5.0);
    QCOMPARE(pivoted.value(), 3.0);

    Scale copied(pivoted);
    // Moving the value away from the minimum 3 lets the second copy show that the value is carried
    // over and not reset by construction.
    copied.setValue(8.5);
    const Scale again(copied);
    QCOMPARE(again, copied);
    QCOMPARE(again.value(), 8.5);
}

void ScaleTest::setScaleKeepsValue()
{
    Scale scale(1, 9);
    scale.setValue(7);
    // Changing the range neither clamps nor rescales the value: 7 stays 7 although the new maximum
    // is 4. The omitted pivot is derived again, giving 2.
    scale.setScale(0, 4);
    QCOMPARE(scale.min(), 0.0);
    QCOMPARE(scale.max(), 4.0);
    QCOMPARE(scale.pivot(), 2.0);
    QCOMPARE(scale.value(), 7.0);

    scale.setScale(-1, 1, 0.25);
    QCOMPARE(scale.pivot(), 0.25);
    QCOMPARE(scale.value(), 7.0);

    // Values below the minimum are stored as they are too, which the extrapolating conversions
    // rely on.
    scale.setValue(-40);
    QCOMPARE(scale.value(), -40.0);
}

void ScaleTest::convert_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fromMin");
    QTest::addColumn<double>("fromMax");
    QTest::addColumn<double>("fromPivot");
    QTest::addColumn<double>("toMin");
    QTest::addColumn<double>("toMax");
    QTest::addColumn<double>("toPivot");
    QTest::addColumn<double>("expected");

    QTest::newRow("slider 1 gives pen width 3") << 1.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 3.0;
    QTest::newRow("slider 3 gives pen width 4") << 3.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 4.0;
    QTest::newRow("slider 5 gives pen width 5") << 5.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 5.0;
    // 7 lies (7 - 5) / (9 - 5) = 0.5 into the upper half, so the result is 5 + 0.5 * (12 - 5) =
    // 8.5. A single straight line from minimum to maximum would give 9.75 instead.
    QTest::newRow("slider 7 gives pen width 8.5") << 7.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 8.5;
    QTest::newRow("slider 9 gives pen width 12") << 9.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 12.0;
    QTest::newRow("pen width 3 back to slider 1") << 3.0 << 3.0 << 12.0 << 5.0 << 1.0 << 9.0 << 5.0 << 1.0;
    QTest::newRow("pen width 4 back to slider 3") << 4.0 << 3.0 << 12.0 << 5.0 << 1.0 << 9.0 << 5.0 << 3.0;
    QTest::newRow("pen width 8.5 back to slider 7") << 8.5 << 3.0 << 12.0 << 5.0 << 1.0 << 9.0 << 5.0 << 7.0;
    QTest::newRow("pen width 12 back to slider 9") << 12.0 << 3.0 << 12.0 << 5.0 << 1.0 << 9.0 << 5.0 << 9.0;
    // Outside the range the nearer half is continued: (11 - 5) / 4 = 1.5, and 5 + 1.5 * 7 = 15.5.
    // The next row does the same below, 5 - 1.5 * 2 = 2.
    QTest::newRow("slider 11 extrapolates to 15.5") << 11.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 15.5;
    QTest::newRow("slider -1 extrapolates along the lower half") << -1.0 << 1.0 << 9.0 << 5.0 << 3.0 << 12.0 << 5.0 << 2.0;
    QTest::newRow("pivot lands on an off-centre pivot") << 5.0 << 1.0 << 9.0 << 5.0 << 25.0 << 80.0 << 70.0 << 70.0;
    QTest::newRow("slider 3 gives arrow size 0.8125") << 3.0 << 1.0 << 9.0 << 5.0 << 0.625 << 2.0 << 1.0 << 0.8125;
    QTest::newRow("slider 7 gives arrow size 1.5") << 7.0 << 1.0 << 9.0 << 5.0 << 0.625 << 2.0 << 1.0 << 1.5;
    QTest::newRow("slider 3 gives diameter 38.75") << 3.0 << 1.0 << 9.0 << 5.0 << 25.0 << 80.0 << 52.5 << 38.75;
    QTest::newRow("diameter 42.5 gives slider 3.5454") << 42.5 << 25.0 << 80.0 << 52.5 << 1.0 << 9.0 << 5.0 << (1.0 + 17.5 * 4.0 / 27.5);
    // Both pivots sit at their maximum, so the lower half spans the whole range: 0.15 + 16 / 32 *
    // 0.85 = 0.575.
    QTest::newRow("short arrow of length 16 has size 0.575") << 16.0 << 0.0 << 32.0 << 32.0 << 0.15 << 1.0 << 1.0 << 0.575;
}

void ScaleTest::convert()
{
    QFETCH(double, value);
    QFETCH(double, fromMin);
    QFETCH(double, fromMax);
    QFETCH(double, fromPivot);
    QFETCH(double, toMin);
    QFETCH(double, toMax);
    QFETCH(double, toPivot);
    QFETCH(double, expected);

    QCOMPARE(Scale::convert(value, fromMin, fromMax, fromPivot, toMin, toMax, toPivot), expected);

    // The same conversion through an object: the source range and value are stored, and only the
    // target range is passed to value().
    Scale scale(fromMin, fromMax, fromPivot);
    scale.setValue(value);
    QCOMPARE(scale.value(toMin, toMax, toPivot), expected);
}

void ScaleTest::identicalRangesKeepBits_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("inside the range") << 0.1 + 0.2;
    QTest::newRow("above the range") << 1e9 / 3.0;
    QTest::newRow("below the range") << -7.0 / 3.0;
    QTest::newRow("at the pivot") << 5.0;
}

void ScaleTest::identicalRangesKeepBits()
{
    QFETCH(double, value);
    // With equal source and target ranges the input must come back untouched. Subtracting,
    // dividing and multiplying could round the last bits of numbers such as 0.1 + 0.2, which a
    // fuzzy QCOMPARE would not notice.
    const double result = Scale::convert(value, 1, 9, 5, 1, 9, 5);
    // Bit for bit, not merely fuzzily equal.
    QVERIFY(std::memcmp(&result, &value, sizeof(double)) == 0);
}

void ScaleTest::roundTripEverySliderStep()
{
    for (int step = 1; step <= 9; ++step) {
        Scale slider(1, 9, 5);
        slider.setValue(step);
        Scale width(3, 12, 5);
        // Each step goes to the width range and back, for example 7 to 8.5 to 7, so a slider
        // restored from a stored width returns to its step.
        width.setValue(slider.value(3, 12, 5));
        QCOMPARE(width.value(1, 9, 5), double(step));
    }
}

void ScaleTest::degenerateHalf_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fromMin");
    QTest::addColumn<double>("fromMax");
    QTest::addColumn<double>("fromPivot");
    QTest::addColumn<double>("expected");

    QTest::newRow("pivot at the maximum, value at the pivot") << 32.0 << 0.0 << 32.0 << 32.0 << 1.0;
    // The upper half has no length, so there is no slope to extrapolate with and the result stays
    // at the target pivot 1.
    QTest::newRow("pivot at the maximum, value beyond it") << 40.0 << 0.0 << 32.0 << 32.0 << 1.0;
    QTest::newRow("pivot at the minimum, value below it") << -3.0 << 0.0 << 10.0 << 0.0 << 1.0;
    // Only the lower half is empty here, so the upper one still converts normally: 1 + 5 / 10 * (2
    // - 1) = 1.5.
    QTest::newRow("pivot at the minimum, value above it uses the upper half") << 5.0 << 0.0 << 10.0 << 0.0 << 1.5;
    QTest::newRow("empty range") << 4.0 << 2.0 << 2.0 << 2.0 << 1.0;
}

void ScaleTest::degenerateHalf()
{
    QFETCH(double, value);
    QFETCH(double, fromMin);
    QFETCH(double, fromMax);
    QFETCH(double, fromPivot);
    QFETCH(double, expected);

    const double result = Scale::convert(value, fromMin, fromMax, fromPivot, 0.0, 2.0, 1.0);
    // Dividing by a zero-length half would produce infinity or NaN, so finiteness is checked
    // before the value.
    QVERIFY(std::isfinite(result));
    QCOMPARE(result, expected);
}

void ScaleTest::travelsInVariant()
{
    // Looking the type up by its name must lead to the same id as the compile-time type, and the
    // id must lead back to that name.
    QCOMPARE(QMetaType::type("Scale"), qMetaTypeId<Scale>());
    QCOMPARE(QByteArray(QMetaType::typeName(qMetaTypeId<Scale>())), QByteArray("Scale"));

    Scale scale(1, 9, 5);
    scale.setValue(7);
    const QVariant variant = QVariant::fromValue(scale);
    QCOMPARE(variant.userType(), qMetaTypeId<Scale>());
    QCOMPARE(variant.value<Scale>(), scale);

    Scale other = scale;
    // The variants hold separate objects, so equality has to come from their contents. Changing
    // just the value from 7 to 6 must then make them differ, while the first variant keeps its 7.
    QCOMPARE(variant, QVariant::fromValue(other));
    other.setValue(6);
    QVERIFY(variant != QVariant::fromValue(other));
}

QTEST_GUILESS_MAIN(ScaleTest)

#include "scaletest.moc"
