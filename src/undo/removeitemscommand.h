// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "itempresencecommand.h"

// Items deleted: pushing the command takes them off the canvas.
class RemoveItemsCommand : public ItemPresenceCommand
{
public:
    using ItemPresenceCommand::ItemPresenceCommand;

private:
    bool isAppliedWhenPushed() const override;
    void apply() override;
    void revert() override;
};
