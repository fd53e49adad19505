// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "propertytooleditor.h"

class NumberSelector;

// Edits the "number" property: always the number the next numbered item gets,
// advanced each time an item has taken it.
class NumberPropertyToolEditor : public PropertyToolEditor
{
    Q_OBJECT
public:
    explicit NumberPropertyToolEditor(QObject *parent = nullptr);

    // Numbers are never loaded from items.
    void setValue(const QVariant &value) override;

protected:
    void customEvent(QEvent *event) override;

private Q_SLOTS:
    void changeNumber(int number);
    void setNumber(const QVariant &var);

private:
    NumberPropertyToolEditor(NumberSelector *selector, QObject *parent);

    // Owned through the widget guard of the base: deleted by its parent once
    // placed in the tool bar, or by the base destructor while detached.
    NumberSelector *selector;
};
