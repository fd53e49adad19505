// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The names the file-name pattern gives, and the count its counter keeps in
// the state file from one written file to the next.

#include "filenamepattern.h"
#include "imagefilename.h"
#include "proposedfilename.h"
#include "settings.h"

#include <KConfig>
#include <KConfigGroup>
#include <KSharedConfig>

#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace
{
// One-digit month, day, hour, minute and second, so a lost leading zero shows in the expected
// names.
const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));

// The state file as another process, or the next run, reads it.
int storedCount()
{
    // A KConfig object of its own parses the file anew, so a count that was changed in the shared
    // object but not synced does not show up here. A missing entry reads as 0.
    KConfig state(QStringLiteral("vistrelstaterc"), KConfig::SimpleConfig, QStandardPaths::AppDataLocation);
    return state.group("FileNames").readEntry("LastCount", 0);
}
}

// The table tests hand fixed values to expand() and usesCounter(), while the counter test goes
// through ProposedFileName and the state file. A failure in a table row therefore points at the
// pattern handling and not at the stored count.
class FileNamePatternTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before any settings or state file is opened, since it moves the standard
        // paths away from the user's own files. The application name set next goes into the state
        // file's folder and default name, which must match what storedCount() opens.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("vistrel"));
    }

    void init()
    {
        // Runs before each test function and data row. The sync carries the deletion to the disk,
        // so storedCount() starts at 0 and the first proposed number is 1.
        KSharedConfig::Ptr state = KSharedConfig::openStateConfig();
        state->deleteGroup("FileNames");
        state->sync();
    }

    void patternGivesTheName_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");

        QTest::newRow("the default gives today's names") << FileNamePattern::defaultPattern() << 1 << ""
                                                         << "screen_20260102-030405";
        QTest::newRow("every part of the date and time") << "%Y %y %m %d %H %M %S" << 1 << ""
                                                         << "2026 26 01 02 03 04 05";
        QTest::newRow("the 24-hour clock") << "%H" << 1 << ""
                                           << "03";
        QTest::newRow("the counter") << "shot %n" << 7 << ""
                                     << "shot 7";
        // The digits are a least width filled with zeros: 7 becomes 007, while in the next row 123
        // keeps all three digits though only two are asked for.
        QTest::newRow("the counter in three digits") << "shot-%3n" << 7 << ""
                                                     << "shot-007";
        QTest::newRow("a counter longer than its digits") << "%2n" << 123 << ""
                                                          << "123";
        QTest::newRow("the window's title") << "%t %Y" << 1 << "Konsole"
                                            << "Konsole 2026";
        // Each forbidden character gives one underscore and neighbours are not merged: the slash
        // and the colon in "~/src:" give "~_src_". The tilde and the blanks stay.
        QTest::newRow("what no file name may hold, in the title") << "%t" << 1 << "~/src: vim <main.cpp> | \"x\" 100%"
                                                                  << "~_src_ vim _main_cpp_ _ _x_ 100_";
        // Dots are replaced in the pattern's own text too, so a pattern cannot bring a file
        // extension with it.
        QTest::newRow("what no file name may hold, in the pattern") << "a/b.c:%d" << 1 << ""
                                                                    << "a_b_c_02";
        // The counter is 3, yet no 3 appears: text that came from the title is not searched for
        // placeholders, and its percent sign turns into an underscore.
        QTest::newRow("a title holding placeholders stays as it is") << "%t" << 3 << "50%n off"
                                                                     << "50_n off";
        QTest::newRow("without a title, nothing") << "shot%t-%n" << 2 << ""
                                                  << "shot-2";
        // Only the sign is replaced. The q stays as plain text and %Y after it is still expanded.
        QTest::newRow("a letter that is no placeholder") << "%q%Y" << 1 << ""
                                                         << "_q2026";
        QTest::newRow("a sign at the end") << "shot%" << 1 << ""
                                           << "shot_";
        QTest::newRow("a line break in the title") << "%t" << 1 << "two\nlines"
                                                   << "two_lines";
        QTest::newRow("an empty pattern gives the default's name") << "" << 1 << ""
                                                                   << "screen_20260102-030405";
        QTest::newRow("a pattern of blanks too") << "  " << 1 << ""
                                                 << "screen_20260102-030405";
        // This pattern is not empty itself, only its result is, so the fallback to the default has
        // to look at the expanded name.
        QTest::newRow("a title alone and none") << "%t" << 1 << ""
                                                << "screen_20260102-030405";
    }
    void patternGivesTheName()
    {
        QFETCH(QString, pattern);
        QFETCH(int, counter);
        QFETCH(QString, title);
        QFETCH(QString, name);
        // The braces fill the values by position: time, counter, title.
        QCOMPARE(FileNamePattern::expand(pattern, {when, counter, title}), name);
    }

    void defaultIsTheSettingsDefaultAndTodaysName()
    {
        // The item is looked up by a string, so this first shows that the name leads to the same
        // value the accessor returns.
        QCOMPARE(Settings::self()->findItem(QStringLiteral("FilenamePattern"))->property(), QVariant(Settings::filenamePattern()));
        // Puts the default in place of any value loaded from a configuration file, so the
        // comparison below is between the two defaults.
        Settings::self()->findItem(QStringLiteral("FilenamePattern"))->setDefault();
        QCOMPARE(Settings::filenamePattern(), FileNamePattern::defaultPattern());
        // The second time has two digits in each field and an hour past noon, where a 12-hour
        // clock would give 11 for 23.
        for (const QDateTime &time : {when, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))}) {
            QCOMPARE(FileNamePattern::expand(Settings::filenamePattern(), {time, 1, QString()}), ImageFileName::screenFilename(time));
        }
    }

    void counterIsFound_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("uses");
        QTest::newRow("the default") << FileNamePattern::defaultPattern() << false;
        QTest::newRow("%n") << "a%n" << true;
        QTest::newRow("%4n") << "%4n" << true;
        QTest::newRow("the letter alone") << "n" << false;
        // The first sign is followed by another sign, which is no placeholder letter, and the
        // second one then starts a real %n. A doubled sign is thus no escape.
        QTest::newRow("after a sign that is none") << "%%n" << true;
    }
    void counterIsFound()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, uses);
        QCOMPARE(FileNamePattern::usesCounter(pattern), uses);
    }

    // The count goes on with each file written under its name, and only then.
    void counterCountsTheFilesWritten()
    {
        const QString pattern = QStringLiteral("shot-%n");
        // With nothing stored, make() proposes one more than the count of 0. Proposing alone must
        // not store anything; only written() moves the count.
        ProposedFileName first = ProposedFileName::make(pattern, QString(), when);
        QCOMPARE(first.name(), QStringLiteral("shot-1"));
        // Proposed again before anything was written: the same number.
        QCOMPARE(ProposedFileName::make(pattern, QString(), when).name(), QStringLiteral("shot-1"));
        // Written under another name: the number is still free.
        first.written(QStringLiteral("renamed"));
        QCOMPARE(ProposedFileName::make(pattern, QString(), when).name(), QStringLiteral("shot-1"));
        QCOMPARE(storedCount(), 0);

        first.written(QStringLiteral("shot-1"));
        QCOMPARE(storedCount(), 1);
        // The stored count is now 1, so a new proposal takes 2, while first still holds its name
        // with 1.
        const ProposedFileName second = ProposedFileName::make(pattern, QString(), when);
        QCOMPARE(second.name(), QStringLiteral("shot-2"));
        second.written(QStringLiteral("shot-2"));
        // Written twice (saved, then uploaded), a name counts once.
        second.written(QStringLiteral("shot-2"));
        // An older proposal reported late must neither raise the count to 3 nor set it back to 1.
        first.written(QStringLiteral("shot-1"));
        QCOMPARE(storedCount(), 2);
        QCOMPARE(ProposedFileName::make(pattern, QString(), when).name(), QStringLiteral("shot-3"));

        // A name without the counter leaves it.
        const ProposedFileName plain = ProposedFileName::make(FileNamePattern::defaultPattern(), QString(), when);
        // The name matches the proposal exactly, so only the missing %n in the pattern keeps the
        // count at 2.
        plain.written(plain.name());
        QCOMPARE(storedCount(), 2);
    }
};

QTEST_GUILESS_MAIN(FileNamePatternTest)

#include "filenamepatterntest.moc"
