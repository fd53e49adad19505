// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Pictures of known text, made here in the fonts the project's scripts
// install, read by the real engine with Debian's English data: the text comes
// back exactly, its whitespace aside, with its lines and paragraphs.

#include "textrecognizer.h"

#include "recognitionlanguages.h"
#include "textpicture.h"

#include <QTest>

using namespace TextPicture;

namespace
{
// Renders known text, reads it back with TextRecognizer and compares what comes out with what went
// in. Text, style and icons pass through render() into read(), which makes a new recognizer for
// each picture; normalised() then brings both texts into the same form. The tests of cancelling
// and of missing data build the recognizer themselves, since they need a flag already set or
// another language. The others depend on the English data, which initTestCase() checks before they
// run.
const QString prose = QStringLiteral(
    "The quick brown fox jumps over the lazy dog.\n"
    "Pack my box with five dozen liquor jugs.\n"
    "\n"
    "Save the changes to the document before closing?");

// Has what the prose lacks: digits, a path, options, runs of dashes, and a last line of only two
// characters.
const QString terminal = QStringLiteral(
    "$ ls -la /var/log\n"
    "total 1284\n"
    "-rw-r--r-- 1 root root 4096 Mar 3 12:01 syslog\n"
    "$ grep -c error syslog\n"
    "42");

// A text longer than the engine reads in one piece, in two paragraphs.
QString longText()
{
    // Fourteen words used in rotation, so the order of the words shows where a line was lost,
    // doubled or moved.
    const QStringList words{QStringLiteral("morning"),
                            QStringLiteral("the"),
                            QStringLiteral("river"),
                            QStringLiteral("was"),
                            QStringLiteral("quiet"),
                            QStringLiteral("and"),
                            QStringLiteral("boats"),
                            QStringLiteral("waited"),
                            QStringLiteral("for"),
                            QStringLiteral("wind"),
                            QStringLiteral("under"),
                            QStringLiteral("bridges"),
                            QStringLiteral("of"),
                            QStringLiteral("stone")};
    QStringList lines;
    int next = 0;
    for (int i = 1; i <= 22; ++i) {
        QStringList line;
        // As i runs from 1 to 5 the lines get 5, 6, 7, 8 and 4 words, then the lengths repeat.
        // Their right ends are therefore uneven, and neighbouring lines are never equal.
        for (int w = 0; w < 4 + i % 5; ++w) {
            line.append(words.at(next++ % words.size()));
        }
        lines.append(line.join(QLatin1Char(' ')));
        // The empty entry joins to two line breaks in a row, the only paragraph break of the text,
        // with 13 lines above it and 9 below.
        if (i == 13) {
            lines.append(QString());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Reads one picture with the English data. A thread count of 0 leaves the recognizer's own choice
// in place, a positive one replaces it. The flag stays false for the whole call, so the result is
// not a cancelled one.
TextRecognitionResult read(const QImage &picture, int threads = 0)
{
    TextRecognizer recognizer(RecognitionLanguages::dataFolder(), {QStringLiteral("eng")});
    if (threads > 0) {
        recognizer.setThreadCount(threads);
    }
    const std::atomic_bool cancelled{false};
    return recognizer.recognise(picture, cancelled);
}
}

class TextRecognizerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When this fails, Qt Test runs none of the other tests, so missing data is reported once,
    // with its package, and not as a long list of failed rows.
    void initTestCase()
    {
        QVERIFY2(RecognitionLanguages::installed().contains(QStringLiteral("eng")), "tesseract-ocr-eng is installed by scripts/install-deps.sh");
    }

    // Four families in four sizes and two colour schemes give 32 rows of prose; two monospaced
    // families in three sizes and two schemes add 12 of terminal text. The row name holds family,
    // size and scheme, enough to render the failing picture again.
    void readsTheTextExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Style>("style");
        const QStringList families{QStringLiteral("DejaVu Sans"),
                                   QStringLiteral("DejaVu Serif"),
                                   QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Liberation Serif")};
        for (const QString &family : families) {
            for (const int size : {10, 13, 16, 24}) {
                // addRow() formats its name as printf does, so the family has to be passed as
                // plain characters, not as a QString.
                QTest::addRow("%s %d px, dark on light", qPrintable(family), size) << prose << light(family, size);
                QTest::addRow("%s %d px, light on dark", qPrintable(family), size) << prose << dark(family, size);
            }
        }
        for (const QString &family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}) {
            for (const int size : {13, 15, 17}) {
                QTest::addRow("terminal, %s %d px, light on dark", qPrintable(family), size) << terminal << dark(family, size);
                QTest::addRow("terminal, %s %d px, dark on light", qPrintable(family), size) << terminal << light(family, size);
            }
        }
    }
    void readsTheTextExactly()
    {
        QFETCH(QString, text);
        QFETCH(Style, style);
        // Qt silently puts another font in the place of a missing one. Without this check the row
        // could pass or fail on a font it does not name.
        QVERIFY2(hasFamily(style.family), qPrintable(style.family + QStringLiteral(" is installed by scripts/install-deps.sh")));
        const TextRecognitionResult result = read(render(text, style));
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::Text);
        QCOMPARE(normalised(result.text()), normalised(text));
    }

    // Icons beside text, as menus, tool bars and file lists show them.
    void iconsBesideTheTextAreLeftOut_data()
    {
        QTest::addColumn<QString>("text");
        // An entry holds the line, counted from 0, then the icon before it and the icon after it;
        // {} leaves that side without one.
        QTest::addColumn<QList<LineIcons>>("icons");
        const QString menu = QStringLiteral("Open File\nSave the picture\nCopy to Clipboard\nNext page");
        QTest::newRow("before each line") << menu
                                          << QList<LineIcons>{{0, QStringLiteral("document-open"), {}},
                                                              {1, QStringLiteral("document-save"), {}},
                                                              {2, QStringLiteral("edit-copy"), {}},
                                                              {3, QStringLiteral("go-next"), {}}};
        QTest::newRow("after each line") << menu
                                         << QList<LineIcons>{{0, {}, QStringLiteral("list-add")},
                                                             {1, {}, QStringLiteral("edit-find")},
                                                             {2, {}, QStringLiteral("document-open")},
                                                             {3, {}, QStringLiteral("go-next")}};
        QTest::newRow("on both sides") << menu
                                       << QList<LineIcons>{{0, QStringLiteral("document-save"), QStringLiteral("list-add")},
                                                           {1, QStringLiteral("edit-find"), QStringLiteral("edit-copy")},
                                                           {2, QStringLiteral("list-add"), QStringLiteral("document-open")},
                                                           {3, QStringLiteral("edit-find"), QStringLiteral("list-add")}};
        // The prompt and the dashes are single signs standing apart from the words, much as an
        // icon does. They must stay while the icons go, so a rule that dropped each lone sign
        // would fail here.
        QTest::newRow("beside a prompt and a bullet") << QStringLiteral("$ make install\n- second item\n- third item")
                                                      << QList<LineIcons>{{0, {}, QStringLiteral("list-add")},
                                                                          {1, {}, QStringLiteral("edit-find")},
                                                                          {2, {}, QStringLiteral("go-next")}};
    }
    void iconsBesideTheTextAreLeftOut()
    {
        QFETCH(QString, text);
        QFETCH(QList<LineIcons>, icons);
        const TextRecognitionResult result = read(render(text, light(QStringLiteral("DejaVu Sans"), 13), icons));
        // The comparison works both ways: an icon read as a letter adds to the text, and a word
        // dropped together with its icon is missing from it.
        QCOMPARE(normalised(result.text()), normalised(text));
    }

    // Read in pieces, on one thread or several, the text is the same and
    // whole, its paragraph break where it was and nowhere else.
    void longTextIsTheSameOnAnyNumberOfThreads_data()
    {
        QTest::addColumn<int>("threads");
        // Each row is compared with the text that was rendered, not with another row, so an error
        // shared by all thread counts is found as well.
        QTest::newRow("one thread") << 1;
        QTest::newRow("two threads") << 2;
        QTest::newRow("five threads") << 5;
    }
    void longTextIsTheSameOnAnyNumberOfThreads()
    {
        QFETCH(int, threads);
        const QString text = longText();
        const TextRecognitionResult result = read(render(text, light(QStringLiteral("DejaVu Sans"), 13)), threads);
        QCOMPARE(normalised(result.text()), normalised(text));
    }

    void pictureWithoutTextHasNone_data()
    {
        QTest::addColumn<QImage>("picture");
        QImage plain(300, 200, QImage::Format_RGB32);
        // A new QImage holds uninitialised memory; the fill makes the picture truly plain.
        plain.fill(QColor(239, 240, 241));
        QTest::newRow("plain") << plain;
        // Three lines of a single space give the icons lines to stand beside without any letter in
        // the picture.
        QTest::newRow("icons alone") << render(QStringLiteral(" \n \n "),
                                               light(QStringLiteral("DejaVu Sans"), 13),
                                               {{0, QStringLiteral("document-save"), QStringLiteral("list-add")},
                                                {1, QStringLiteral("edit-find"), QStringLiteral("edit-copy")},
                                                {2, QStringLiteral("document-open"), QStringLiteral("go-next")}});
        // A null picture has to give the ordinary answer NoText, not a failure of the engine.
        QTest::newRow("empty") << QImage();
    }
    void pictureWithoutTextHasNone()
    {
        QFETCH(QImage, picture);
        const TextRecognitionResult result = read(picture);
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::NoText);
        QCOMPARE(result.message(), QStringLiteral("No text found"));
    }

    // The flag is set before the call, so this covers a cancel that comes ahead of any reading.
    // The outcome must be Cancelled, not NoText, so that a caller can tell a stopped recognition
    // from a picture without text.
    void cancelledRecognitionEndsWithoutText()
    {
        TextRecognizer recognizer(RecognitionLanguages::dataFolder(), {QStringLiteral("eng")});
        const std::atomic_bool cancelled{true};
        const TextRecognitionResult result = recognizer.recognise(render(longText(), light(QStringLiteral("DejaVu Sans"), 13)), cancelled);
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::Cancelled);
        QCOMPARE(result.text(), QString());
    }

    // Building the recognizer for an unknown language gives no error here; the failure comes as
    // the result of recognise(), and its message names the language. This is a different outcome
    // from the NoLanguageData that TextRecognitionJob gives when it finds no language at all.
    void missingLanguageDataIsAFailure()
    {
        TextRecognizer recognizer(RecognitionLanguages::dataFolder(), {QStringLiteral("xyz")});
        const std::atomic_bool cancelled{false};
        const TextRecognitionResult result = recognizer.recognise(render(prose, light(QStringLiteral("DejaVu Sans"), 13)), cancelled);
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::EngineFailed);
        QCOMPARE(result.message(), QStringLiteral("Text recognition could not start with the language data installed for xyz."));
    }
};

QTEST_MAIN(TextRecognizerTest)

#include "textrecognizertest.moc"
