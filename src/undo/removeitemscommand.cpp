// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "removeitemscommand.h"

// Makes the first redo() call apply(), so the push takes the items off and undo() restores them.
bool RemoveItemsCommand::isAppliedWhenPushed() const
{
    return false;
}

void RemoveItemsCommand::apply()
{
    takeOffCanvas();
}

void RemoveItemsCommand::revert()
{
    putOnCanvas();
}
