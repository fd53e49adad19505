// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturearea.h"

#include <QString>

#include <chrono>
#include <optional>

/**
 * What one command line asks for: nothing, the overlay, or a capture of an
 * area straight into the editor or into a file, at once or after a delay.
 */
struct CaptureRequest {
    /// --capture: the overlay.
    bool interactive = false;
    /// --fullscreen, --current-screen or --active-window (with --client-only);
    /// the full screen for --last-region.
    std::optional<CaptureArea> area;
    /// --last-region: the part of the full screen the last choice in the overlay took.
    bool lastRegion = false;
    std::chrono::milliseconds delay{0};
    /// --output: the file to write, "-" for standard output; empty for the editor.
    QString outputFile;
    /// Why the command line cannot be carried out; empty when it can.
    QString error;

    bool capturesSomething() const
    {
        return interactive || area.has_value();
    }
    bool writesFile() const
    {
        return !outputFile.isEmpty();
    }
};
