// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "propertytooleditor.h"

#include <QPointer>

class QLabel;
class QSlider;

// Edits the "size" property through a slider; the value is a Scale in the
// slider's range. The widget shown in the tool bar is the slider's parent row.
class ScalePropertyToolEditor : public PropertyToolEditor
{
    Q_OBJECT
public:
    explicit ScalePropertyToolEditor(QSlider *slider, QObject *parent = nullptr);

    // One gesture per drag of the slider's handle.
    int changeGesture() const override;

    // Shows the slider's position in @p label, also when it is set from a selection.
    void showValueIn(QLabel *label);

private Q_SLOTS:
    void changeScale(int value);
    void setSliderValue(const QVariant &variant);

private:
    void showValue();

    QPointer<QSlider> slider;
    QPointer<QLabel> valueLabel;
    int sliderDrags = 0;
};
