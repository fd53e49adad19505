// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recognizedpage.h"

#include <algorithm>

// Groups the engine's lines into paragraphs by the space between them, and joins them again into
// plain text. Each block is measured by itself and its first line always opens a paragraph, so no
// paragraph runs from one block into the next. isEmpty goes by the text, so a page of blank words
// counts as empty.
RecognizedPage RecognizedPage::fromBlocks(const QList<QList<RecognizedLine>> &blocks)
{
    RecognizedPage page;
    for (const QList<RecognizedLine> &block : blocks) {
        int closest = 0;
        for (int i = 1; i < block.size(); ++i) {
            const int spacing = block.at(i).baseline - block.at(i - 1).baseline;
            // Lines side by side or out of order give a spacing of zero or less, which must not
            // become the measure.
            if (spacing > 0 && (closest == 0 || spacing < closest)) {
                closest = spacing;
            }
        }
        for (int i = 0; i < block.size(); ++i) {
            const RecognizedLine &line = block.at(i);
            bool starts = i == 0;
            if (!starts && block.size() > 2) {
                // Baselines at 20, 40, 60 and 100 have a closest spacing of 20, so a step of more
                // than 30 starts a paragraph: the last one, of 40, does.
                starts = line.baseline - block.at(i - 1).baseline > paragraphSpacing * closest;
            } else if (!starts) {
                // Two lines have a single spacing, which cannot exceed 1.5 times itself, so the
                // gap between their boxes is measured instead.
                const int height = std::max(line.rowHeight, block.at(i - 1).rowHeight);
                starts = line.box.top() - block.at(i - 1).box.bottom() > paragraphGap * height;
            }
            if (starts) {
                page.paragraphs.append(RecognizedParagraph());
            }
            page.paragraphs.last().lines.append(line);
        }
    }
    return page;
}

QString RecognizedPage::text() const
{
    QStringList paragraphTexts;
    for (const RecognizedParagraph &paragraph : paragraphs) {
        QStringList lineTexts;
        for (const RecognizedLine &line : paragraph.lines) {
            QStringList words;
            for (const RecognizedWord &word : line.words) {
                const QString trimmed = word.text.trimmed();
                if (!trimmed.isEmpty()) {
                    words.append(trimmed);
                }
            }
            if (!words.isEmpty()) {
                lineTexts.append(words.join(QLatin1Char(' ')));
            }
        }
        if (!lineTexts.isEmpty()) {
            paragraphTexts.append(lineTexts.join(QLatin1Char('\n')));
        }
    }
    return paragraphTexts.join(QLatin1String("\n\n"));
}

bool RecognizedPage::isEmpty() const
{
    return text().isEmpty();
}
