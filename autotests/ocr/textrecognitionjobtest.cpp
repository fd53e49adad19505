// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A recognition off the thread that starts it: its result after the event
// loop runs, its progress, a cancel, the missing data named, and the desktop's
// language chosen.

#include "textrecognitionjob.h"

#include "textpicture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TextPicture;

namespace
{
// Starts recognitions as TextRecognitionJob objects and checks what their signals deliver. A test
// renders known text, builds a job from the picture and a language setting, and waits on a
// QSignalSpy, whose event loop lets the result arrive as the argument of finished. The spies are
// made before start(), so that no signal is missed. Which languages a job uses depends on the
// setting, the desktop and the data it finds, and cleanup() undoes the one change made to the
// environment.
const QString sentence = QStringLiteral("Save the changes to the document before closing?");

// Sixty lines give the job far more to read than one sentence, so it is likely to be still at work
// when a test cancels or deletes it.
QImage manyLines()
{
    QStringList lines;
    for (int i = 0; i < 60; ++i) {
        lines.append(sentence);
    }
    return render(lines.join(QLatin1Char('\n')), light(QStringLiteral("DejaVu Sans"), 13));
}

// Runs a job to its end, waiting up to 60 seconds. A timeout comes back as EngineFailed with the
// text "no result", so the caller fails at its comparison of outcomes and first() is not called on
// an empty list.
TextRecognitionResult finished(TextRecognitionJob &job)
{
    QSignalSpy done(&job, &TextRecognitionJob::finished);
    job.start();
    if (!done.wait(60000)) {
        return TextRecognitionResult::failure(TextRecognitionResult::Outcome::EngineFailed, QStringLiteral("no result"));
    }
    // The spy keeps one argument list per emission: the first first() picks the emission, the
    // second its first argument.
    return done.first().first().value<TextRecognitionResult>();
}
}

class TextRecognitionJobTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test, also a failed one, so an empty data folder set by one
    // test does not reach the next.
    void cleanup()
    {
        qunsetenv("TESSDATA_PREFIX");
    }

    void textComesAfterTheProgress()
    {
        TextRecognitionJob job(render(sentence, light(QStringLiteral("DejaVu Sans"), 13)), QString());
        QSignalSpy progress(&job, &TextRecognitionJob::progressChanged);
        QSignalSpy done(&job, &TextRecognitionJob::finished);
        job.start();
        // Nothing before the event loop runs.
        QCOMPARE(done.count(), 0);
        QVERIFY(job.isRunning());
        QVERIFY(done.wait(60000));
        QVERIFY(!job.isRunning());
        const auto result = done.first().first().value<TextRecognitionResult>();
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::Text);
        QCOMPARE(normalised(result.text()), sentence);
        // Unlike text(), the first line is compared without normalised(), so it must carry no
        // stray space or line end.
        QCOMPARE(result.firstLine(), sentence);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().first().toInt(), 100);
    }

    void cancelledJobSaysSo()
    {
        TextRecognitionJob job(manyLines(), QString());
        QSignalSpy done(&job, &TextRecognitionJob::finished);
        job.start();
        // The cancel comes before the event loop has run. The job must still emit finished, once,
        // so that whoever waits for it gets an answer.
        job.cancel();
        QVERIFY(done.wait(60000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().value<TextRecognitionResult>().outcome(), TextRecognitionResult::Outcome::Cancelled);
    }

    void jobDeletedWhileItRunsEndsItsThread()
    {
        auto job = new TextRecognitionJob(manyLines(), QString());
        QSignalSpy done(job, &TextRecognitionJob::finished);
        job->start();
        delete job;
        // Runs the event loop for a while, so that a signal still queued at the deletion would be
        // delivered and counted.
        QTest::qWait(100);
        QCOMPARE(done.count(), 0);
    }

    void withoutDataTheJobNamesThePackage()
    {
        QTemporaryDir empty;
        // Set before the job is built, because languages() is read straight after construction and
        // must already be empty.
        qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        TextRecognitionJob job(render(sentence, light(QStringLiteral("DejaVu Sans"), 13)), QStringLiteral("deu"));
        QCOMPARE(job.languages(), QStringList());
        const TextRecognitionResult result = finished(job);
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::NoLanguageData);
        QCOMPARE(result.detail(), QStringLiteral("tesseract-ocr-eng"));
        QCOMPARE(result.message(), QStringLiteral("Text recognition needs the language data of Tesseract: install the package tesseract-ocr-eng."));
    }

    // The program reads German on a German desktop: the German data is
    // installed by the project's scripts beside the English.
    void languageOfTheSettingOrTheDesktop_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("languages");
        // value(0) gives an empty string for an empty list, which counts as not German. Names such
        // as de-DE and de-AT match too.
        const bool german = QLocale::system().uiLanguages().value(0).startsWith(QLatin1String("de"));
        if (german) {
            QTest::newRow("German desktop") << QString() << QStringList{QStringLiteral("deu"), QStringLiteral("eng")};
        } else {
            QTest::newRow("desktop in no language but English") << QString() << QStringList{QStringLiteral("eng")};
        }
        // A language that is set is used alone, while an empty setting on a German desktop gives
        // deu with eng after it.
        QTest::newRow("German set") << QStringLiteral("deu") << QStringList{QStringLiteral("deu")};
        QTest::newRow("English set") << QStringLiteral("eng") << QStringList{QStringLiteral("eng")};
    }
    void languageOfTheSettingOrTheDesktop()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, languages);
        const QString text = QStringLiteral("Größe der Übersicht für Änderungen");
        TextRecognitionJob job(render(text, light(QStringLiteral("DejaVu Sans"), 16)), setting);
        QCOMPARE(job.languages(), languages);
        const TextRecognitionResult result = finished(job);
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::Text);
        // The branch follows the languages of the row, not the desktop, so the row "German set"
        // must read the umlauts on an English desktop too.
        if (languages.first() == QLatin1String("deu")) {
            QCOMPARE(normalised(result.text()), text);
        } else {
            // English data has no umlauts.
            QVERIFY(normalised(result.text()) != text);
        }
    }
};

QTEST_MAIN(TextRecognitionJobTest)

#include "textrecognitionjobtest.moc"
