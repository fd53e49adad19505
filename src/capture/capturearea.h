// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

/// The parts of the desktop a capture without the overlay can take.
enum class CaptureArea {
    /// The whole desktop, every monitor.
    FullScreen,
    /// The monitor under the pointer.
    CurrentScreen,
    /// The active window with its decorations.
    ActiveWindowFrame,
    /// The active window without them.
    ActiveWindowClient,
};
