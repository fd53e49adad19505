// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "recognizedpage.h"

/**
 * What the engine reads into the icons next to screen text: a word of
 * symbols ("{}", "&", "+"), or a short or unsure one ("Pa", "(X"), that
 * stands taller than the text, since an icon is usually as high as the
 * text's line or higher while the text's own symbols ("$", "#", "-", "•")
 * are no higher than its letters. Words of a symbol or two that the engine
 * is hardly sure of at all go too.
 *
 * The text's height is that of the page's typical line, or of the line's
 * tallest sure word where that is taller (a heading among smaller text).
 */
namespace IconWords
{
/// A word this much taller than the text is a candidate.
constexpr qreal tallerThanText = 1.15;
/// Below this confidence a taller word is taken for an icon, letters or not.
constexpr float unsureConfidence = 70;
/// Below this confidence a word of a symbol or two is taken for an icon, whatever its height.
constexpr float noiseConfidence = 20;

/// The page without the words read from icons; lines and paragraphs left empty are dropped.
RecognizedPage withoutIcons(const RecognizedPage &page);

/// Whether a word is read from an icon next to text @p textHeight pixels
/// high (0 when unknown).
bool isIcon(const RecognizedWord &word, int textHeight);
}
