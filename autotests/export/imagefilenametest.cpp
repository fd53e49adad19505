// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefilename.h"

#include <QDateTime>
#include <QTest>

// Checks the naming helpers of ImageFileName: the time-stamped name, the cleaning of a given name
// and the mapping of a suffix to a format. Qt Test runs each test once for every row of the
// function with the same name and "_data" at its end, and the columns are fetched by name, so the
// names in both have to match. Three of the tests look at sanitized() from different sides: which
// characters it replaces, whether its result survives UTF-8, and how long it may get. The tests
// share no state.
class ImageFileNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenFilenameHasZeroPaddedStamp_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single digits are padded") << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)) << QStringLiteral("screen_20260102-030405");
        // An hour of 23 tells the two clocks apart; a 12-hour one would give 11.
        QTest::newRow("afternoon uses the 24-hour clock") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)) << QStringLiteral("screen_20261231-235958");
    }
    void screenFilenameHasZeroPaddedStamp()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(ImageFileName::screenFilename(when), expected);
    }

    void sanitizedReplacesForbiddenCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain name is kept") << QStringLiteral("holiday photo-1") << QStringLiteral("holiday photo-1");
        QTest::newRow("path, colon and dot") << QStringLiteral("a/b:c.d") << QStringLiteral("a_b_c_d");
        // Each character gets its own underscore; runs are not merged into one.
        QTest::newRow("all eleven characters") << QStringLiteral("/\\?%*:|\"<>.") << QStringLiteral("___________");
        // The dot is replaced like the others, so the extension is left to whoever appends it.
        QTest::newRow("an extension cannot be typed") << QStringLiteral("shot.jpg") << QStringLiteral("shot_jpg");
        QTest::newRow("parent folder reference") << QStringLiteral("../../etc/x") << QStringLiteral("______etc_x");
        QTest::newRow("non-ASCII letters are kept") << QStringLiteral("Größe") << QStringLiteral("Größe");
        // The tab at the end vanishes while the one inside the next name becomes an underscore, so
        // trimming has to come before control characters are replaced.
        QTest::newRow("blanks around are dropped") << QStringLiteral("  holiday photo \t") << QStringLiteral("holiday photo");
        QTest::newRow("newline and tab inside") << QStringLiteral("two\nlines\tand a tab") << QStringLiteral("two_lines_and a tab");
        // The literal is split because a hex escape takes in all hex digits that follow: "\x01b"
        // would be the single character 0x1b.
        QTest::newRow("other control characters") << QStringLiteral(
            "a\x01"
            "b\x1b[0mc\x7f") << QStringLiteral("a_b_[0mc_");
        QTest::newRow("C1 control character") << QStringLiteral("a\u0085b") << QStringLiteral("a_b");
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a_b_c");
        // The result can be empty, so a caller needs a name of its own for that case. QCOMPARE
        // takes a null and an empty QString as equal.
        QTest::newRow("blanks only give no name") << QStringLiteral("   ") << QString();
    }
    void sanitizedReplacesForbiddenCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(ImageFileName::sanitized(name), expected);
    }

    // Case does not matter, and both JPEG spellings end in "jpg". An empty result means that the
    // suffix stands for no known format.
    void formatOfSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << QStringLiteral("png") << QStringLiteral("png");
        QTest::newRow("upper-case PNG") << QStringLiteral("PNG") << QStringLiteral("png");
        QTest::newRow("jpg") << QStringLiteral("jpg") << QStringLiteral("jpg");
        QTest::newRow("a camera's JPG") << QStringLiteral("JPG") << QStringLiteral("jpg");
        QTest::newRow("jpeg") << QStringLiteral("jpeg") << QStringLiteral("jpg");
        QTest::newRow("another format") << QStringLiteral("gif") << QString();
        QTest::newRow("no suffix") << QString() << QString();
    }
    void formatOfSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, format);
        QCOMPARE(ImageFileName::formatOfSuffix(suffix), format);
    }

    // What the file system and addresses spell in UTF-8 comes back as it was written.
    void sanitizedNameHasAUtf8Spelling_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a lone first half of a pair") << QStringLiteral("a") + QChar(0xd834) + QStringLiteral("b") << QStringLiteral("a_b");
        QTest::newRow("a lone second half of a pair") << QStringLiteral("a") + QChar(0xdd1e) + QStringLiteral("b") << QStringLiteral("a_b");
        QTest::newRow("a noncharacter") << QStringLiteral("a\ufffeb") << QStringLiteral("a_b");
        // Two code units become one underscore: replacement goes by character, not by code unit.
        QTest::newRow("a noncharacter beyond the basic plane") << QStringLiteral("a\U000fffffb") << QStringLiteral("a_b");
        // QString::fromUtf8() drops a byte order mark at the start, so a name beginning with one
        // would not come back the same. The blank behind the marks goes too; the mark at the end
        // stays.
        QTest::newRow("byte order marks that start it are dropped") << QStringLiteral("\ufeff\ufeff shot\ufeff") << QStringLiteral("shot\ufeff");
        QTest::newRow("a character beyond the basic plane is kept") << QStringLiteral("a\U0001d11eb") << QStringLiteral("a\U0001d11eb");
    }
    void sanitizedNameHasAUtf8Spelling()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString sanitized = ImageFileName::sanitized(name);
        QCOMPARE(sanitized, expected);
        QCOMPARE(QString::fromUtf8(sanitized.toUtf8()), sanitized);
    }

    // The name, its extension and the ".part" of a transfer fit into the 255 bytes of a file name.
    void sanitizedNameLeavesRoomForTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString euro = QStringLiteral("\u20ac"); // three bytes
        const QString clef = QStringLiteral("\U0001d11e"); // four bytes, two code units
        // 245 is 255 less the 10 bytes of ".jpeg.part".
        QTest::newRow("the longest name is kept") << QString(245, QLatin1Char('a')) << QString(245, QLatin1Char('a'));
        QTest::newRow("one letter more is cut") << QString(246, QLatin1Char('a')) << QString(245, QLatin1Char('a'));
        QTest::newRow("300 letters") << QString(300, QLatin1Char('a')) << QString(245, QLatin1Char('a'));
        // 82 signs take 246 bytes, one too many; 81 take 243, and the 2 bytes left hold no further
        // sign.
        QTest::newRow("three-byte characters are not split") << euro.repeated(82) << euro.repeated(81);
        // 1 + 61 * 4 = 245 bytes fills the limit exactly, so the cut falls between two pairs.
        QTest::newRow("a pair of code units is not split") << QStringLiteral("a") + clef.repeated(62) << QStringLiteral("a") + clef.repeated(61);
        // Cutting at 245 bytes leaves 240 letters and 5 blanks, so the end has to be trimmed again
        // after the cut.
        QTest::newRow("blanks before the cut are dropped")
            << QString(240, QLatin1Char('a')) + QString(10, QLatin1Char(' ')) + QStringLiteral("tail") << QString(240, QLatin1Char('a'));
    }
    void sanitizedNameLeavesRoomForTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString cut = ImageFileName::sanitized(name);
        QCOMPARE(cut, expected);
        // Measured in UTF-8 bytes, as size() of the QString would count code units.
        QVERIFY((cut + QStringLiteral(".jpeg.part")).toUtf8().size() <= 255);
    }
};

// Only strings and dates are handled, so no GUI application is needed.
QTEST_GUILESS_MAIN(ImageFileNameTest)

#include "imagefilenametest.moc"
