// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QColor>
#include <QImage>

/**
 * The desaturated copy of the desktop that the overlay shows outside the
 * choice.
 */
namespace GrayPicture
{
// The picture in grey (as QImage::Format_Grayscale8 gives it) with veil filled
// over it, as a 32-bit picture that is pixel for pixel what QPainter paints
// for the grey copy followed by a fill with veil onto a 32-bit surface. Keeps
// the picture's device pixel ratio.
QImage veiled(const QImage &picture, const QColor &veil);
}
