// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QString>

/**
 * The session's clipboard as another program reads it: wl-paste in a
 * Wayland session, xclip on X11. Neither has a window with the keyboard.
 */
namespace ClipboardReader
{
/// The clipboard's image/png, decoded; null when it holds none.
QImage png();
/// The clipboard's plain text.
QString text();
}
