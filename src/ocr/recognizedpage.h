// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QRect>
#include <QString>

/// A character the engine read, or a few it read as one.
struct RecognizedSymbol {
    QString text;
    QRect box;
};

/// A word the engine read, where it found it and how sure it is of it (0 to 100).
struct RecognizedWord {
    QString text;
    QRect box;
    float confidence = 0;
    /// The word's characters, where the engine tells them.
    QList<RecognizedSymbol> symbols;
};

struct RecognizedLine {
    QList<RecognizedWord> words;
    QRect box;
    /// Where the line's baseline is, half way along it.
    int baseline = 0;
    /// How high the engine takes the line's text to be, ascenders to descenders.
    int rowHeight = 0;
};

struct RecognizedParagraph {
    QList<RecognizedLine> lines;
};

/**
 * The text of a picture as the engine read it, in reading order, with its
 * paragraphs and lines. A block (a column, a panel) is a paragraph of its
 * own at the least.
 */
class RecognizedPage
{
public:
    /// Screen text sets its paragraphs apart by an empty line, not by
    /// indenting (and a terminal's short lines are no paragraphs): a line
    /// further below the one before than this many times the block's closest
    /// line spacing starts a paragraph.
    static constexpr qreal paragraphSpacing = 1.5;
    /// In a block of two lines, space between them of more than a line's
    /// height ends a paragraph.
    static constexpr qreal paragraphGap = 1.0;

    /// The lines of each block of text in reading order, in paragraphs.
    static RecognizedPage fromBlocks(const QList<QList<RecognizedLine>> &blocks);

    QList<RecognizedParagraph> paragraphs;

    /// The plain text: the words of a line between single spaces, a line
    /// break after each line, an empty line between paragraphs. Empty lines
    /// and paragraphs are left out.
    QString text() const;
    bool isEmpty() const;
};
