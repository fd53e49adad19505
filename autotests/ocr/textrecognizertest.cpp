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
const QString prose = QStringLiteral(
    "The quick brown fox jumps over the lazy dog.\n"
    "Pack my box with five dozen liquor jugs.\n"
    "\n"
    "Save the changes to the document before closing?");

const QString terminal = QStringLiteral(
    "$ ls -l /var/log\n"
    "total 1284\n"
    "-rw-r--r-- 1 root root 4096 Mar 3 12:01 syslog\n"
    "$ grep -c error syslog\n"
    "42");

TextRecognitionResult read(const QImage &picture, int threads = 0, TextRecognizer *used = nullptr)
{
    TextRecognizer recognizer(RecognitionLanguages::dataFolder(), {QStringLiteral("eng")});
    if (threads > 0) {
        recognizer.setThreadCount(threads);
    }
    const std::atomic_bool cancelled{false};
    const TextRecognitionResult result = recognizer.recognise(picture, cancelled);
    if (used) {
        *used = recognizer;
    }
    return result;
}
}
Q_DECLARE_METATYPE(TextPicture::Style)

class TextRecognizerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(RecognitionLanguages::installed().contains(QStringLiteral("eng")), "tesseract-ocr-eng is installed by scripts/install-deps.sh");
    }

    void readsTheTextExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Style>("style");
        const QStringList families{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")};
        for (const QString &family : families) {
            for (const int size : {10, 13, 16, 24}) {
                QTest::addRow("%s %d px, dark on light", qPrintable(family), size) << prose << light(family, size);
                QTest::addRow("%s %d px, light on dark", qPrintable(family), size) << prose << dark(family, size);
            }
        }
        for (const QString &family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}) {
            for (const int size : {11, 13, 15}) {
                QTest::addRow("terminal, %s %d px, light on dark", qPrintable(family), size) << terminal << dark(family, size);
                QTest::addRow("terminal, %s %d px, dark on light", qPrintable(family), size) << terminal << light(family, size);
            }
        }
    }
    void readsTheTextExactly()
    {
        QFETCH(QString, text);
        QFETCH(Style, style);
        QVERIFY2(hasFamily(style.family), qPrintable(style.family + QStringLiteral(" is installed by scripts/install-deps.sh")));
        const TextRecognitionResult result = read(render(text, style));
        QCOMPARE(result.outcome(), TextRecognitionResult::Outcome::Text);
        QCOMPARE(normalised(result.text()), normalised(text));
    }
};

QTEST_MAIN(TextRecognizerTest)

#include "textrecognizertest.moc"
