// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "textrecognitionresult.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

/**
 * One text recognition of a picture, off the thread that starts it.
 *
 * The languages are chosen when it starts: the one of the setting where its
 * data is installed, else the desktop's (RecognitionLanguages). Without any
 * data file it finishes at once, with the package to install. Deleting the
 * job cancels the recognition and waits for its thread.
 */
class TextRecognitionJob : public QObject
{
    Q_OBJECT

public:
    /// @p languageSetting is a language's code, or empty for the desktop's languages.
    TextRecognitionJob(const QImage &picture, const QString &languageSetting, QObject *parent = nullptr);
    ~TextRecognitionJob() override;

    /// The languages it reads with; empty when none is installed.
    QStringList languages() const;

    /// Starts the recognition; finished() follows, never before the event loop runs.
    void start();
    /// Ends the recognition as soon as the engine lets it: finished() comes with Cancelled.
    void cancel();
    bool isRunning() const;

Q_SIGNALS:
    /// The part of the recognition done, in percent.
    void progressChanged(int percent);
    void finished(const TextRecognitionResult &result);

private:
    void finish(const TextRecognitionResult &result);

    QImage picture;
    QStringList chosenLanguages;
    QString dataFolder;
    QThread *thread = nullptr;
    std::shared_ptr<std::atomic_bool> cancelled;
    bool running = false;
};
