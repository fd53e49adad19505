// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Text recognition of a 4K capture full of text: milliseconds from the
// picture to the text (median, min–max) on 1, 2 and all the processors'
// threads, with how many of the lines drawn came back exactly.
//
//   textrecognitionbenchmark [ROUNDS] [PICTURE.png]
//
// Without a file it draws 3840 × 2160 pixels of screen text: three columns
// of 13-pixel terminal lines beside a column of 13-pixel prose.

#include "recognitionlanguages.h"
#include "textpicture.h"
#include "textrecognizer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
const QStringList words{QStringLiteral("error"),
                        QStringLiteral("file"),
                        QStringLiteral("not"),
                        QStringLiteral("found"),
                        QStringLiteral("the"),
                        QStringLiteral("quick"),
                        QStringLiteral("brown"),
                        QStringLiteral("config"),
                        QStringLiteral("value"),
                        QStringLiteral("build"),
                        QStringLiteral("make"),
                        QStringLiteral("test"),
                        QStringLiteral("/usr/lib"),
                        QStringLiteral("42"),
                        QStringLiteral("window")};

// The capture and the lines drawn on it.
QImage capture(QStringList *lines)
{
    QImage picture(3840, 2160, QImage::Format_RGB32);
    picture.fill(QColor(239, 240, 241));
    QPainter painter(&picture);
    // Three terminals, light on dark, and a document.
    int next = 0;
    for (int column = 0; column < 4; ++column) {
        const bool terminal = column < 3;
        QFont font(terminal ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const QRect area(10 + column * 960, 10, 940, 2140);
        painter.fillRect(area, terminal ? QColor(35, 38, 41) : QColor(252, 252, 252));
        painter.setPen(terminal ? QColor(239, 240, 241) : QColor(35, 38, 41));
        // drawText takes y as the baseline, so the first line sits 20 pixels plus the font's
        // ascent below the top of the area, and the loop stops while a baseline is still more than
        // 20 pixels above its bottom edge.
        for (int y = area.top() + 20 + metrics.ascent(); y < area.bottom() - 20; y += metrics.lineSpacing()) {
            QStringList line;
            for (int w = 0; w < 6 + next % 5; ++w) {
                line.append(words.at((next * 7 + w * 3) % words.size()));
            }
            // The count runs on from one column to the next, so a new column continues the word
            // pattern instead of starting it again.
            ++next;
            lines->append(line.join(QLatin1Char(' ')));
            painter.drawText(area.left() + 16, y, lines->last());
        }
    }
    return picture;
}

// Takes a copy, since it sorts the values, and needs at least one of them. For an even number of
// rounds the median is the upper of the two middle values: the third of four.
QString summary(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return QStringLiteral("median %1 ms, min %2, max %3")
        .arg(milliseconds[milliseconds.size() / 2], 0, 'f', 0)
        .arg(milliseconds.front(), 0, 'f', 0)
        .arg(milliseconds.back(), 0, 'f', 0);
}
}

int main(int argc, char **argv)
{
    // Fonts and text drawing in capture() need the application object, so it comes first.
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is no number; raising that to 1 leaves summary() a value to work
    // on.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QStringList drawn;
    // With a picture from a file, drawn stays empty and the count of exact lines below is 0.
    const QImage picture = argc > 2 ? QImage(QString::fromLocal8Bit(argv[2])) : capture(&drawn);
    std::printf("picture %dx%d, %lld lines drawn\n", picture.width(), picture.height(), static_cast<long long>(drawn.size()));

    std::vector<int> threadCounts{1, 2};
    // Added only above 2, so no count is measured twice: 8 threads give runs on 1, 2 and 8.
    if (QThread::idealThreadCount() > 2) {
        threadCounts.push_back(QThread::idealThreadCount());
    }
    for (const int threads : threadCounts) {
        std::vector<double> milliseconds;
        QString text;
        for (int round = 0; round < rounds; ++round) {
            // Each round has a recognizer of its own, made before the timer starts, so its
            // construction is not in the figures.
            TextRecognizer recognizer(RecognitionLanguages::dataFolder(), {QStringLiteral("eng")});
            recognizer.setThreadCount(threads);
            const std::atomic_bool cancelled{false};
            QElapsedTimer timer;
            timer.start();
            text = recognizer.recognise(picture, cancelled).text();
            milliseconds.push_back(timer.nsecsElapsed() / 1e6);
        }
        // text holds the last round's result only; the earlier rounds count for their times alone.
        const QStringList read = TextPicture::normalised(text).split(QLatin1Char('\n'));
        const auto exact = std::count_if(drawn.cbegin(), drawn.cend(), [&read](const QString &line) {
            return read.contains(line);
        });
        std::printf("%2d threads: %s; %lld characters, %lld of the lines drawn read exactly\n",
                    threads,
                    qPrintable(summary(milliseconds)),
                    static_cast<long long>(text.size()),
                    static_cast<long long>(exact));
    }
    return 0;
}
