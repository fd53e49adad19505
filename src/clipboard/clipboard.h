// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class QMimeData;
class QString;

/**
 * The desktop's clipboard, as every part of the program sets it.
 *
 * A Wayland client may set the clipboard only while one of its windows has
 * the keyboard; the text of an upload ends long after the editor lost it,
 * and the overlay's keyboard is not a window's. Where the compositor offers
 * its data-control protocol the clipboard goes through that, with or without
 * the keyboard; elsewhere, on X11 too, through Qt's clipboard. Either way the
 * program serves what it put there until something else replaces it, also
 * after the window it came from has closed.
 */
namespace Clipboard
{
/// Puts text on the clipboard.
void setText(const QString &text);
/// Puts data on the clipboard, which takes it over.
void setMimeData(QMimeData *data);
}
