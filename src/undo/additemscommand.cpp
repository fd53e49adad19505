// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "additemscommand.h"

void AddItemsCommand::apply()
{
    putOnCanvas();
}

void AddItemsCommand::revert()
{
    takeOffCanvas();
}
