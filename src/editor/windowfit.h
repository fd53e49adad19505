// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

/**
 * A top-level window on the screen, with the frame the window manager puts
 * around it: the frame's margins differ from one window manager and
 * decoration to the next and come from the window manager.
 */
namespace WindowFit
{
// The window's size: the wanted one where the screen's available area has
// room for it with its frame, else as much of it as there is room for, never
// below minimum.
QSize size(const QSize &wanted, const QSize &minimum, const QMargins &frame, const QRect &available);

// The frame's top-left corner nearest to frameTopLeft that keeps a frame of
// frameSize inside the available area; where it is larger, its top-left
// corner stays inside.
QPoint position(const QPoint &frameTopLeft, const QSize &frameSize, const QRect &available);
}
