// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "propertytooleditor.h"

#include <QColor>

class KColorButton;

// Edits the "color" property through a colour button.
class ColorPropertyToolEditor : public PropertyToolEditor
{
    Q_OBJECT
public:
    explicit ColorPropertyToolEditor(KColorButton *button, QObject *parent = nullptr);

private Q_SLOTS:
    void changeColor(const QColor &color);
    void setColor(const QVariant &var);
};
