// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

/// The drawing tools of the editor, in the order of their buttons.
enum class DrawingTool {
    Arrow,
    Box,
    Ellipse,
    Numbered,
    Text,
    Pixelate,
};
