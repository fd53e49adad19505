// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "recognizedpage.h"
#include "textrecognitionresult.h"

#include <QImage>
#include <QStringList>

#include <atomic>
#include <functional>

/**
 * Reads the text of a picture of the screen with Tesseract.
 *
 * The picture is prepared as the engine's documentation asks for screen text
 * (ScreenTextPicture); the engine's layout analysis finds its blocks and
 * lines, and the blocks are read in pieces of a few lines,
 * several pieces at once on as many threads, in the same order and with the
 * same result however many threads there are. Words read from icons are left
 * out (IconWords).
 *
 * recognise() runs on the calling thread and the helper threads it starts;
 * one recognizer reads one picture at a time.
 */
class TextRecognizer
{
public:
    /// The most lines read as one piece.
    static constexpr int linesPerPiece = 8;

    TextRecognizer(const QString &dataFolder, const QStringList &languages);

    /// The most threads that read at once; the number of processors by default.
    void setThreadCount(int threads);

    /// Reads @p picture; @p cancelled is looked at while it runs. @p progress,
    /// when set, is called with percentages from the reading threads.
    TextRecognitionResult recognise(const QImage &picture, const std::atomic_bool &cancelled, const std::function<void(int)> &progress = {});

    /// The text of the last recognise() as read, icons included.
    RecognizedPage lastPage() const;
    /// The factor by which the last recognise() scaled the picture up.
    int lastScaleFactor() const;

private:
    QString dataFolder;
    QString languages;
    int threadCount;
    RecognizedPage page;
    int scaleFactor = 1;
};
