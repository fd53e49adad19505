// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>

/**
 * The screen of KWin's Wayland session as KWin composes it, through its
 * org.kde.KWin.ScreenShot2 (CaptureWorkspace, at the monitors' own
 * resolution, without the pointer), read without an event loop.
 */
namespace KWinScreen
{
/// The whole desktop in device pixels, opaque; null when KWin does not hand it out.
QImage workspace();
}
