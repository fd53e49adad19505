// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "itempresencecommand.h"

// Items drawn or pasted, already on top of the stack when pushed.
class AddItemsCommand : public ItemPresenceCommand
{
public:
    using ItemPresenceCommand::ItemPresenceCommand;

private:
    void apply() override;
    void revert() override;
};
