// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class QImage;
class QString;

/**
 * What the program puts on the clipboard at the user's request, each time
 * confirmed by a short notification ("copied"): a picture, as Copy to
 * Clipboard puts the editor's, or a text such as an upload's link.
 */
namespace PictureClipboard
{
/// @p picture as image/png, the pixels Save writes; it stays there after
/// the window it came from closes.
void copy(const QImage &picture);
/// @p text, confirmed with @p confirmation (plain text).
void copyText(const QString &text, const QString &confirmation);
}
