// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QEvent>

// Posted to a property editor whose value a new item has just taken.
// Registered once, during static initialisation of the program.
extern const QEvent::Type valueUsedEventType;
