// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "sessioninput.h"

#include "testdesktop.h"
#include "waylandfakeinput.h"
#include "xdotoolinput.h"

// Picks the input driver that fits the session and builds clicks and drags from that driver's own
// moves, presses and releases.
std::unique_ptr<SessionInput> SessionInput::create()
{
    if (TestDesktop::isWaylandSession()) {
        return std::make_unique<WaylandFakeInput>();
    }
    return std::make_unique<XdotoolInput>();
}

SessionInput::~SessionInput() = default;

void SessionInput::click(const QPoint &position, int button)
{
    movePointer(position);
    pressButton(button);
    releaseButton(button);
}

void SessionInput::drag(const QPoint &from, const QPoint &to)
{
    movePointer(from);
    pressButton(1);
    // From 0, 0 to 100, 40 this stops at 50, 20, a motion with the button already held.
    movePointer((from + to) / 2);
    movePointer(to);
    releaseButton(1);
}
