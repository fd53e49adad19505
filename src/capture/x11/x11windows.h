// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "pickablewindow.h"

#include <KWindowInfo>

#include <QMargins>

#include <optional>

/**
 * The windows the X window manager publishes.
 *
 * A window that draws its own decorations and shadow (GTK programs, browsers,
 * ...) tells the width of its shadow in _GTK_FRAME_EXTENTS; the window
 * manager gives it no frame, and its geometry includes the shadow. The
 * windows handed out here leave the shadow out.
 */
namespace X11Windows
{
/// What is read of each window: minimised, desktop, frame and client
/// geometry, id and icon name.
NET::Properties windowProperties();

/// The shadow margins a window announces; none when it announces none.
QMargins readShadow(WId id);

/// The window with @p info as the user sees it, without @p shadow; a shadow
/// that would leave nothing of the window is no shadow to trust.
PickableWindow pickable(const KWindowInfo &info, const QMargins &shadow);

/// The window @p id as the user sees it, when the window manager knows it.
std::optional<PickableWindow> window(WId id);

/// The windows of the stacking order, bottom first, that are neither
/// minimised nor on another desktop.
WindowList pickableWindows();
}
