// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "colorpropertytooleditor.h"

#include <KColorButton>

#include <QSignalBlocker>

// Keeps a colour button and the stored value in step: a colour the user picks goes out through
// announceValue(), and one set from outside reaches the button through valueSet().
ColorPropertyToolEditor::ColorPropertyToolEditor(KColorButton *button, QObject *parent)
    : PropertyToolEditor(button, parent)
{
    if (button) {
        connect(button, &KColorButton::changed, this, &ColorPropertyToolEditor::changeColor);
    }
    connect(this, &PropertyToolEditor::valueSet, this, &ColorPropertyToolEditor::setColor);
    if (button) {
        PropertyToolEditor::setValue(QVariant(button->color()));
    }
}

void ColorPropertyToolEditor::changeColor(const QColor &color)
{
    announceValue(QVariant(color));
}

void ColorPropertyToolEditor::setColor(const QVariant &var)
{
    auto button = qobject_cast<KColorButton *>(widget());
    if (!button) {
        return;
    }
    // The button's changed() signal is held back, so that loading a value does not run
    // changeColor() as if the user had picked it.
    const QSignalBlocker blocker(button);
    button->setColor(var.value<QColor>());
}
