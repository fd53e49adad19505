// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The languages of the data files installed, the desktop's language among
// them first, and the package named when there is none.

#include "recognitionlanguages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Compares what RecognitionLanguages returns with expected values, from finding data files to
// choosing languages and naming a package. Qt Test runs each private slot, and a slot with a
// matching _data slot runs once per row of that table. One test reads the data installed on the
// machine; the others pass in their own folder, locale name or lists, so their results do not
// depend on the desktop they run on. The tests share no state and can run in any order.
class RecognitionLanguagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void debianDataIsFound()
    {
        // tesseract-ocr-eng and tesseract-ocr-deu, installed by scripts/install-deps.sh.
        const QStringList installed = RecognitionLanguages::installed();
        // On failure the log names the data folder, which tells a missing package from a search in
        // another place.
        QVERIFY2(installed.contains(QStringLiteral("eng")), qPrintable(RecognitionLanguages::dataFolder()));
        QVERIFY(installed.contains(QStringLiteral("deu")));
    }

    void installedAreTheDataFilesOfLanguages()
    {
        QTemporaryDir folder;
        // The files stay empty, so only their names can decide. osd and equ carry the right suffix
        // but are not languages, and notes.txt has the wrong suffix.
        for (const char *name : {"fra.traineddata", "osd.traineddata", "chi_sim.traineddata", "eng.traineddata", "notes.txt", "equ.traineddata"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The comparison includes the order: fra was created first but is expected last, after
        // chi_sim and eng. The extra parentheses keep the commas of the braced list from splitting
        // the macro's arguments.
        QCOMPARE(RecognitionLanguages::installed(folder.path()), (QStringList{QStringLiteral("chi_sim"), QStringLiteral("eng"), QStringLiteral("fra")}));
        QTemporaryDir empty;
        QCOMPARE(RecognitionLanguages::installed(empty.path()), QStringList());
    }

    void localeNamesGiveTheEnginesCodes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("language alone") << "de"
                                        << "deu";
        QTest::newRow("with the country") << "pt_BR"
                                          << "por";
        // Country, encoding and modifier are all present here, and none of them changes the
        // result.
        QTest::newRow("as the environment writes it") << "fr_FR.UTF-8@euro"
                                                      << "fra";
        QTest::newRow("as Qt writes it") << "en-GB"
                                         << "eng";
        // No script is named, so the country has to select the traditional one.
        QTest::newRow("Chinese of Taiwan") << "zh_TW"
                                           << "chi_tra";
        // The script stands between language and country, so the second part of a name is not
        // always a country.
        QTest::newRow("Chinese in simplified script") << "zh-Hans-CN"
                                                      << "chi_sim";
        QTest::newRow("Chinese in traditional script") << "zh-Hant"
                                                       << "chi_tra";
        // Here the part after the @ selects the code, unlike @euro above, so it cannot simply be
        // cut off.
        QTest::newRow("Serbian in Latin script") << "sr@latin"
                                                 << "srp_latn";
        QTest::newRow("Serbian") << "sr_RS"
                                 << "srp";
        QTest::newRow("Norwegian Bokmål") << "nb_NO"
                                          << "nor";
        QTest::newRow("no language") << "C"
                                     << "";
        QTest::newRow("unknown") << "xx_YY"
                                 << "";
    }
    void localeNamesGiveTheEnginesCodes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(RecognitionLanguages::codeForLocale(locale), code);
    }

    void choiceOfLanguages_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QStringList>("chosen");
        const QStringList three{QStringLiteral("deu"), QStringLiteral("eng"), QStringLiteral("fra")};
        // fra comes first as the desktop's language; eng follows because it is installed, though
        // the desktop does not list it.
        QTest::newRow("desktop's language, then English")
            << "" << three << QStringList{QStringLiteral("fra")} << QStringList{QStringLiteral("fra"), QStringLiteral("eng")};
        QTest::newRow("desktop's languages in order") << "" << three << QStringList{QStringLiteral("deu"), QStringLiteral("fra")}
                                                      << QStringList{QStringLiteral("deu"), QStringLiteral("fra"), QStringLiteral("eng")};
        // English is both the desktop's language and the addition, yet appears once.
        QTest::newRow("English desktop") << "" << three << QStringList{QStringLiteral("eng")} << QStringList{QStringLiteral("eng")};
        QTest::newRow("desktop's language not installed") << "" << three << QStringList{QStringLiteral("ita")} << QStringList{QStringLiteral("eng")};
        // With no match and no eng, one installed language is still chosen: fra, the first of the
        // list, without spa.
        QTest::newRow("neither the desktop's nor English")
            << "" << QStringList{QStringLiteral("fra"), QStringLiteral("spa")} << QStringList{QStringLiteral("ita")} << QStringList{QStringLiteral("fra")};
        // An installed language from the setting stands alone: neither the desktop's fra nor eng
        // is added.
        QTest::newRow("the setting's language") << "deu" << three << QStringList{QStringLiteral("fra")} << QStringList{QStringLiteral("deu")};
        // spa is not installed, so the choice falls back to the desktop's language and English.
        QTest::newRow("the setting's language gone") << "spa" << three << QStringList{QStringLiteral("fra")}
                                                     << QStringList{QStringLiteral("fra"), QStringLiteral("eng")};
        // Neither the setting nor the desktop can bring in a language without data, so the result
        // is an empty list.
        QTest::newRow("nothing installed") << "deu" << QStringList() << QStringList{QStringLiteral("deu")} << QStringList();
    }
    void choiceOfLanguages()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, desktop);
        QFETCH(QStringList, chosen);
        QCOMPARE(RecognitionLanguages::chosen(setting, installed, desktop), chosen);
    }

    void packagesAreNamedAsDebianNamesThem_data()
    {
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("package");
        QTest::newRow("English for a desktop in no language the engine knows") << QStringList() << "tesseract-ocr-eng";
        // Only the first language names the package; eng, second here, is not mentioned.
        QTest::newRow("the desktop's language") << QStringList{QStringLiteral("deu"), QStringLiteral("eng")} << "tesseract-ocr-deu";
        // Debian package names cannot contain underscores, so chi_sim becomes chi-sim.
        QTest::newRow("a code with a script") << QStringList{QStringLiteral("chi_sim")} << "tesseract-ocr-chi-sim";
    }
    void packagesAreNamedAsDebianNamesThem()
    {
        QFETCH(QStringList, desktop);
        QFETCH(QString, package);
        QCOMPARE(RecognitionLanguages::suggestedPackage(desktop), package);
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(RecognitionLanguagesTest)

#include "recognitionlanguagestest.moc"
