// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

/// The drawing tools of the editor; the first is the one chosen when none is.
enum class DrawingTool {
    Arrow,
    Box,
    Ellipse,
    Numbered,
    Text,
    Pixelate,
    Pen,
    Highlighter,
    Line,
    Crop,
};
