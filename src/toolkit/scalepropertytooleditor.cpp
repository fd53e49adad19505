// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "scalepropertytooleditor.h"

#include "scale.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QtGlobal>

#include <cmath>

namespace
{
// The range travels with the position, so setSliderValue() can map a stored value onto a slider
// with other limits.
Scale sliderScale(const QSlider *slider, int position)
{
    Scale scale(slider->minimum(), slider->maximum());
    scale.setValue(position);
    return scale;
}
}

ScalePropertyToolEditor::ScalePropertyToolEditor(QSlider *slider, QObject *parent)
    : PropertyToolEditor(slider ? slider->parentWidget() : nullptr, parent)
    , slider(slider)
{
    // Value comparisons need the registered equality of Scale.
    Scale::registerMetaType();
    // Without a slider nothing is connected and no initial value is stored; the other methods
    // check the guarded pointer again because the slider can be destroyed before this editor.
    if (!slider) {
        return;
    }
    connect(slider, &QSlider::valueChanged, this, &ScalePropertyToolEditor::changeScale);
    connect(slider, &QSlider::sliderPressed, this, [this] {
        ++sliderDrags;
    });
    connect(this, &PropertyToolEditor::valueSet, this, &ScalePropertyToolEditor::setSliderValue);
    // This goes out as valueSet(), not valueChanged(), so the starting position does not count as
    // user input.
    PropertyToolEditor::setValue(QVariant::fromValue(sliderScale(slider, slider->value())));
}

int ScalePropertyToolEditor::changeGesture() const
{
    // The first press makes the count 1, so a drag differs from the 0 given for keyboard or wheel
    // steps.
    return slider && slider->isSliderDown() ? sliderDrags : 0;
}

void ScalePropertyToolEditor::showValueIn(QLabel *label)
{
    valueLabel = label;
    showValue();
}

void ScalePropertyToolEditor::showValue()
{
    if (valueLabel && slider) {
        valueLabel->setNum(slider->sliderPosition());
    }
}

void ScalePropertyToolEditor::changeScale(int value)
{
    showValue();
    announceValue(QVariant::fromValue(sliderScale(slider, value)));
}

void ScalePropertyToolEditor::setSliderValue(const QVariant &variant)
{
    if (!slider) {
        return;
    }
    Scale scale(0, 0);
    if (variant.canConvert<Scale>()) {
        scale = variant.value<Scale>();
    }
    const double minimum = slider->minimum();
    const double maximum = slider->maximum();
    const double position = scale.value(minimum, maximum, (minimum + maximum) * 0.5);
    // A degenerate source range gives no number; leave the slider alone then.
    if (!std::isfinite(position)) {
        return;
    }
    // Bounded before the cast so that far-off values stay defined; the slider
    // clamps them to its range anyway.
    const double bounded = qBound(minimum - 1.0, position, maximum + 1.0);
    {
        // Otherwise valueChanged() would run changeScale() and announce a loaded value as a user's
        // edit, cut to a whole step. With a range of 1 to 50, position 12.7 becomes 12, and 80 is
        // bounded to 51, then clamped to 50.
        const QSignalBlocker blocker(slider);
        slider->setSliderPosition(static_cast<int>(bounded));
    }
    // The blocked signal cannot refresh the label, so it is done here.
    showValue();
}
