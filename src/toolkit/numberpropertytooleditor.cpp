// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "numberpropertytooleditor.h"

#include "numberselector.h"
#include "valueusedeventtype.h"

#include <QEvent>

NumberPropertyToolEditor::NumberPropertyToolEditor(QObject *parent)
    : NumberPropertyToolEditor(new NumberSelector, parent)
{
}

NumberPropertyToolEditor::NumberPropertyToolEditor(NumberSelector *selector, QObject *parent)
    : PropertyToolEditor(selector, parent)
    , selector(selector)
{
    connect(selector, &NumberSelector::numberChanged, this, &NumberPropertyToolEditor::changeNumber);
    connect(this, &PropertyToolEditor::valueSet, this, &NumberPropertyToolEditor::setNumber);
    // The first number arrives as every editor's initial value does; only
    // the values loaded from items are refused (see setValue).
    PropertyToolEditor::setValue(QVariant(1));
}

void NumberPropertyToolEditor::setValue(const QVariant &value)
{
    Q_UNUSED(value)
}

void NumberPropertyToolEditor::customEvent(QEvent *event)
{
    if (event->type() == valueUsedEventType && widget()) {
        selector->increment();
    }
}

void NumberPropertyToolEditor::changeNumber(int number)
{
    announceValue(QVariant(number));
}

void NumberPropertyToolEditor::setNumber(const QVariant &var)
{
    if (widget()) {
        selector->setNumber(var.toInt());
    }
}
