// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KAboutData>

/// The program's identity: name, version, licence, author and description.
KAboutData vistrelAboutData();
