// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "propertytooleditor.h"

class QPushButton;

// Edits the "font" property through the font dialog opened by a button.
class FontPropertyToolEditor : public PropertyToolEditor
{
    Q_OBJECT
public:
    explicit FontPropertyToolEditor(QPushButton *button, QObject *parent = nullptr);

private Q_SLOTS:
    void changeFont();
};
