// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "propertytooleditor.h"

#include <QWidget>

// Holds one value and tells changes apart by origin: setValue() emits valueSet(), which subclasses
// use to update their widget, while announceValue() emits valueChanged() for listeners outside.
PropertyToolEditor::PropertyToolEditor(QWidget *widget, QObject *parent)
    : QObject(parent)
    , toolWidget(widget)
{
}

PropertyToolEditor::~PropertyToolEditor()
{
    // A widget detached from the tool bar has nobody else to delete it.
    if (toolWidget && !toolWidget->parent()) {
        toolWidget->deleteLater();
    }
}

QVariant PropertyToolEditor::value() const
{
    return storedValue;
}

QWidget *PropertyToolEditor::widget() const
{
    return toolWidget;
}

void PropertyToolEditor::setValue(const QVariant &value)
{
    if (value == storedValue) {
        return;
    }
    // Stored before the signal, so a slot that reads value() or sets the same value again finds it
    // in place.
    storedValue = value;
    Q_EMIT valueSet(value);
}

int PropertyToolEditor::changeGesture() const
{
    return 0;
}

void PropertyToolEditor::announceValue(const QVariant &value)
{
    if (value == storedValue) {
        return;
    }
    storedValue = value;
    Q_EMIT valueChanged(value);
}
