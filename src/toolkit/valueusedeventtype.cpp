// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "valueusedeventtype.h"

const QEvent::Type valueUsedEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
