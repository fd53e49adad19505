// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "recognizedpage.h"

/**
 * What the engine reads into the icons next to screen text: a word of
 * symbols ("{}", "&", "+"), or a short or unsure one ("Q", "Pa"), that
 * stands taller than the text, as an icon is usually as high as the text's
 * line or higher while the text's own symbols ("$", "#", "-", "•") are no
 * higher than its letters; tall symbols the engine joined to a word's ends
 * ("[Open"); words of a character or two the engine is hardly sure of at
 * all; and at a line's ends, where icons stand beside menu entries and list
 * items, symbols and short words it is unsure of.
 *
 * The text's height is that of the words the engine is sure of: that of
 * three in four of them on the page, or of the line's typical word where that
 * is taller (a heading; a line standing upright is a column of icons).
 * An icon no taller than the text that reads surely as a symbol ("+", ">",
 * "=") stays.
 */
namespace IconWords
{
/// A word or symbol this much taller than the text is a candidate.
constexpr qreal tallerThanText = 1.15;
/// Below this confidence a taller word is taken for an icon, letters or not.
constexpr float unsureConfidence = 70;
/// Below this confidence a word of one or two characters is taken for an icon, whatever its height.
constexpr float noiseConfidence = 20;
/// At a line's end, below these a word of symbols, or of three characters at most, is taken for an icon.
constexpr float unsureSymbolConfidence = 60;
constexpr float unsureEndConfidence = 50;

/// The page without what was read from icons; lines and paragraphs left empty are dropped.
RecognizedPage withoutIcons(const RecognizedPage &page);

/// @p word without the tall symbols at its ends, next to text @p textHeight pixels high.
RecognizedWord trimmed(const RecognizedWord &word, int textHeight);

/// Whether a word is read from an icon next to text @p textHeight pixels
/// high (0 when unknown), at the start or end of its line or not.
bool isIcon(const RecognizedWord &word, int textHeight, bool atLineEnd);
}
