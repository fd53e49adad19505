// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recognizedpage.h"

#include <algorithm>

RecognizedPage RecognizedPage::fromBlocks(const QList<QList<RecognizedLine>> &blocks)
{
    RecognizedPage page;
    for (const QList<RecognizedLine> &block : blocks) {
        const RecognizedLine *previous = nullptr;
        for (const RecognizedLine &line : block) {
            const int height = std::max(line.rowHeight, previous ? previous->rowHeight : 0);
            if (!previous || line.box.top() - previous->box.bottom() > paragraphGap * height) {
                page.paragraphs.append(RecognizedParagraph());
            }
            page.paragraphs.last().lines.append(line);
            previous = &line;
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
