// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "sessioninput.h"

/// Input through the X server with xdotool, waited for.
class XdotoolInput : public SessionInput
{
public:
    bool isValid() const override;
    void movePointer(const QPoint &position) override;
    void pressButton(int button) override;
    void releaseButton(int button) override;
    void key(const QString &combination) override;
};
