// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "textrecognitionjob.h"

#include "recognitionlanguages.h"
#include "textrecognizer.h"

#include <QThread>

// Runs one recognition on a worker thread and reports it in the job's own thread. The constructor
// settles the folder and the languages; start hands copies of them to the worker, which posts its
// progress and its result back as calls on the job. With or without language data the end goes
// through finish, which clears running before it emits. The atomic cancel flag is shared by both
// threads.
TextRecognitionJob::TextRecognitionJob(const QImage &picture, const QString &languageSetting, QObject *parent)
    : QObject(parent)
    , picture(picture)
    , dataFolder(RecognitionLanguages::dataFolder())
    , cancelled(std::make_shared<std::atomic_bool>(false))
{
    qRegisterMetaType<TextRecognitionResult>();
    chosenLanguages = RecognitionLanguages::chosen(languageSetting, RecognitionLanguages::installed(dataFolder), RecognitionLanguages::desktopLanguages());
}

TextRecognitionJob::~TextRecognitionJob()
{
    *cancelled = true;
    // The thread has no parent, so the job has to delete it, and only once it has ended.
    if (thread) {
        thread->wait();
        delete thread;
    }
}

QStringList TextRecognitionJob::languages() const
{
    return chosenLanguages;
}

bool TextRecognitionJob::isRunning() const
{
    return running;
}

void TextRecognitionJob::start()
{
    // The thread object is kept after it ends, so a job that has run one does not start again.
    if (running || thread) {
        return;
    }
    running = true;
    if (chosenLanguages.isEmpty()) {
        const TextRecognitionResult result = TextRecognitionResult::failure(TextRecognitionResult::Outcome::NoLanguageData,
                                                                            RecognitionLanguages::suggestedPackage(RecognitionLanguages::desktopLanguages()));
        // Queued, so that a caller may still connect to finished() after start() returns.
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                finish(result);
            },
            Qt::QueuedConnection);
        return;
    }
    // The destructor waits for the thread, so the job outlives it; what the
    // thread posts to a job deleted meanwhile is dropped with its events.
    TextRecognitionJob *job = this;
    thread = QThread::create([job, picture = picture, folder = dataFolder, languages = chosenLanguages, cancelled = cancelled] {
        TextRecognizer recognizer(folder, languages);
        const TextRecognitionResult result = recognizer.recognise(picture, *cancelled, [job](int percent) {
            QMetaObject::invokeMethod(job, [job, percent] {
                Q_EMIT job->progressChanged(percent);
            });
        });
        QMetaObject::invokeMethod(job, [job, result] {
            job->finish(result);
        });
    });
    thread->start();
}

void TextRecognitionJob::cancel()
{
    *cancelled = true;
}

void TextRecognitionJob::finish(const TextRecognitionResult &result)
{
    if (!running) {
        return;
    }
    running = false;
    // A cancel that comes after the worker is done but before this call still turns the result
    // into Cancelled.
    Q_EMIT finished(*cancelled ? TextRecognitionResult::failure(TextRecognitionResult::Outcome::Cancelled) : result);
}
