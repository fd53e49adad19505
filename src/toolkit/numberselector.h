// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QWidget>

class QSpinBox;

// The number of the next numbered item, 1 to 99.
class NumberSelector : public QWidget
{
    Q_OBJECT
public:
    explicit NumberSelector(QWidget *parent = nullptr);

    int number() const;

Q_SIGNALS:
    void numberChanged(int number);

public Q_SLOTS:
    // Announces the spin box's current number (the argument only triggers it).
    void setNumber(int number);
    void increment();

private:
    QSpinBox *spinBox;
};
