// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "numberselector.h"

#include <KLocalizedString>

#include <QSpinBox>
#include <QVBoxLayout>

NumberSelector::NumberSelector(QWidget *parent)
    : QWidget(parent)
    , spinBox(new QSpinBox(this))
{
    spinBox->setToolTip(i18n("Edit item number"));
    spinBox->setAccessibleName(i18n("Number"));
    spinBox->setMinimum(1);
    spinBox->setMaximum(99);
    spinBox->setFrame(false);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &NumberSelector::setNumber);
    auto layout = new QVBoxLayout(this);
    // The tool bar is narrow: all of its width goes to the number and the arrows.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spinBox);
}

int NumberSelector::number() const
{
    return spinBox->value();
}

void NumberSelector::setNumber(int number)
{
    Q_UNUSED(number)
    Q_EMIT numberChanged(spinBox->value());
}

void NumberSelector::increment()
{
    spinBox->setValue(spinBox->value() + 1);
}
