// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>

/**
 * A picture of the screen prepared the way Tesseract's documentation asks
 * for: grey, dark text on a light background, and text scaled up where it
 * is smaller than the engine reads well.
 */
namespace ScreenTextPicture
{
/// The height of a text line, ascenders to descenders, that the engine reads best at.
constexpr int readableLineHeight = 32;
/// Text is scaled up twice at most: the engine's layout analysis takes
/// parts of smaller text scaled up further for noise.
constexpr int largestScale = 2;

/// One byte a pixel, transparent parts over white, and inverted where the
/// background (the most frequent grey) is dark.
QImage grey(const QImage &picture);

/// Whether the most frequent grey of a one-byte picture is dark.
bool hasDarkBackground(const QImage &grey);

/// The whole factor that brings text lines of @p lineHeight pixels (the
/// typical line of a picture) nearest to readableLineHeight; 1 for text that
/// is large enough, 2 when no line was found at all.
int scaleFactor(int lineHeight);

/// The picture @p factor times as wide and high, smoothly.
QImage scaledUp(const QImage &grey, int factor);
}
