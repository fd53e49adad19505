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

bool isUpright(const RecognizedLine &line)
{
    // Icons stacked above each other are read as a line standing upright.
    return line.box.height() > line.box.width();
}

int percentile(std::vector<int> values, int percent)
{
    if (values.empty()) {
        return 0;
    }
    const auto at = values.begin() + (values.size() - 1) * percent / 100;
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

std::vector<int> textWordHeights(const RecognizedLine &line)
{
    std::vector<int> heights;
    if (!isUpright(line)) {
        for (const RecognizedWord &word : line.words) {
            if (isTextWord(word)) {
                heights.push_back(word.box.height());
            }
        }
    }
    return heights;
}

// The text's height on the page, ascenders to descenders: that of its
// tallest sure words, the few taller still beside an icon aside.
int pageTextHeight(const RecognizedPage &page)
{
    std::vector<int> heights;
    for (const RecognizedParagraph &paragraph : page.paragraphs) {
        for (const RecognizedLine &line : paragraph.lines) {
            const std::vector<int> lineHeights = textWordHeights(line);
            heights.insert(heights.end(), lineHeights.cbegin(), lineHeights.cend());
        }
    }
    return percentile(std::move(heights), 90);
}

// A heading's words are taller than the page's text, most of them.
int lineTextHeight(const RecognizedLine &line, int pageHeight)
{
    return std::max(pageHeight, percentile(textWordHeights(line), 50));
}

bool isTallSymbol(const RecognizedSymbol &symbol, int textHeight)
{
    return textHeight > 0 && !hasLetterOrDigit(symbol.text) && symbol.box.height() > IconWords::tallerThanText * textHeight;
}
}

namespace IconWords
{
RecognizedWord trimmed(const RecognizedWord &word, int textHeight)
{
    auto first = word.symbols.cbegin();
    auto end = word.symbols.cend();
    while (first != end && isTallSymbol(*first, textHeight)) {
        ++first;
    }
    while (end != first && isTallSymbol(*(end - 1), textHeight)) {
        --end;
    }
    if (first == word.symbols.cbegin() && end == word.symbols.cend()) {
        return word;
    }
    RecognizedWord kept;
    kept.confidence = word.confidence;
    for (auto symbol = first; symbol != end; ++symbol) {
        kept.text += symbol->text;
        kept.box |= symbol->box;
        kept.symbols.append(*symbol);
    }
    return kept;
}

bool isIcon(const RecognizedWord &word, int textHeight, bool atLineEnd)
{
    const QString text = word.text.trimmed();
    if (text.isEmpty()) {
        return true;
    }
    const bool symbols = !hasLetterOrDigit(text);
    if (word.confidence < noiseConfidence && text.size() <= 2) {
        return true;
    }
    // Icons are as high as the text at the least: dashes, dots and bullets are lower.
    const bool textHigh = word.box.height() >= textHeight / 2;
    if (atLineEnd && textHigh && ((symbols && word.confidence < unsureSymbolConfidence) || (text.size() <= 3 && word.confidence < unsureEndConfidence))) {
        return true;
    }
    if (textHeight <= 0 || word.box.height() <= tallerThanText * textHeight) {
        return false;
    }
    return symbols || text.size() <= 2 || word.confidence < unsureConfidence;
}

RecognizedPage withoutIcons(const RecognizedPage &page)
{
    const int pageHeight = pageTextHeight(page);
    RecognizedPage kept;
    for (const RecognizedParagraph &paragraph : page.paragraphs) {
        RecognizedParagraph keptParagraph;
        for (const RecognizedLine &line : paragraph.lines) {
            if (isUpright(line) && line.box.height() > 2 * std::max(pageHeight, line.rowHeight)) {
                // Higher than two lines of text: icons above each other.
                continue;
            }
            const int height = lineTextHeight(line, pageHeight);
            RecognizedLine keptLine = line;
            keptLine.words.clear();
            // What is left of a word joined to an icon is the word, unsure as
            // the engine was of the whole and tall as its boxes may be.
            QList<bool> joined;
            for (const RecognizedWord &word : line.words) {
                const RecognizedWord rest = trimmed(word, height);
                const bool wasJoined = rest.symbols.size() < word.symbols.size() && rest.text.size() > 2 && hasLetterOrDigit(rest.text);
                if (wasJoined || !isIcon(rest, height, false)) {
                    keptLine.words.append(rest);
                    joined.append(wasJoined);
                }
            }
            // Icons at the line's ends, one after the other.
            while (!keptLine.words.isEmpty() && !joined.first() && isIcon(keptLine.words.first(), height, true)) {
                keptLine.words.removeFirst();
                joined.removeFirst();
            }
            while (!keptLine.words.isEmpty() && !joined.last() && isIcon(keptLine.words.last(), height, true)) {
                keptLine.words.removeLast();
                joined.removeLast();
            }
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
