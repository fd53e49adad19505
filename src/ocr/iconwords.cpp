// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "iconwords.h"

#include <algorithm>
#include <vector>

namespace
{
bool hasLetterOrDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isLetterOrNumber();
    });
}

// A word the engine is sure of, with a letter or digit: text, not an icon.
bool isTextWord(const RecognizedWord &word)
{
    return word.confidence >= IconWords::unsureConfidence && hasLetterOrDigit(word.text);
}

int typicalRowHeight(const RecognizedPage &page)
{
    std::vector<int> heights;
    for (const RecognizedParagraph &paragraph : page.paragraphs) {
        for (const RecognizedLine &line : paragraph.lines) {
            if (line.rowHeight > 0) {
                heights.push_back(line.rowHeight);
            }
        }
    }
    if (heights.empty()) {
        return 0;
    }
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

int textHeight(const RecognizedLine &line, int typical)
{
    int height = typical;
    for (const RecognizedWord &word : line.words) {
        if (isTextWord(word)) {
            height = std::max(height, word.box.height());
        }
    }
    return height;
}
}

namespace IconWords
{
bool isIcon(const RecognizedWord &word, int textHeight)
{
    const QString text = word.text.trimmed();
    const bool symbols = !hasLetterOrDigit(text);
    const bool isShort = text.size() <= 2;
    if (word.confidence < noiseConfidence && isShort && (symbols || text.size() == 1)) {
        return true;
    }
    if (textHeight <= 0 || word.box.height() <= tallerThanText * textHeight) {
        return false;
    }
    return symbols || isShort || word.confidence < unsureConfidence;
}

RecognizedPage withoutIcons(const RecognizedPage &page)
{
    const int typical = typicalRowHeight(page);
    RecognizedPage kept;
    for (const RecognizedParagraph &paragraph : page.paragraphs) {
        RecognizedParagraph keptParagraph;
        for (const RecognizedLine &line : paragraph.lines) {
            const int height = textHeight(line, typical);
            RecognizedLine keptLine;
            keptLine.rowHeight = line.rowHeight;
            std::copy_if(line.words.cbegin(), line.words.cend(), std::back_inserter(keptLine.words), [height](const RecognizedWord &word) {
                return !isIcon(word, height);
            });
            if (!keptLine.words.isEmpty()) {
                keptParagraph.lines.append(keptLine);
            }
        }
        if (!keptParagraph.lines.isEmpty()) {
            kept.paragraphs.append(keptParagraph);
        }
    }
    return kept;
}
}
