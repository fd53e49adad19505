// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pictureorigin.h"

#include <QTest>

// Checks what a picture's origin decides about saving it: the folder, the file name, the suffix
// and the format. A default-constructed origin stands for a picture that came from no file; the
// table test builds one from each path and feeds it a typed name and a chosen format. The two
// parts it returns are joined with a dot and compared with the whole file name.
class PictureOriginTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captureHasNoNameOfItsOwn()
    {
        const PictureOrigin capture;
        QVERIFY(!capture.isFile());
        QVERIFY(capture.name().isEmpty());
        QVERIFY(capture.folder().isEmpty());
        // With no file name to match, the dot typed becomes an underscore, and the chosen format
        // serves as the suffix unchanged.
        QCOMPARE(capture.savedName(QStringLiteral("a.b")), QStringLiteral("a_b"));
        QCOMPARE(capture.suffix(QStringLiteral("jpg")), QStringLiteral("jpg"));
    }

    void fileKeepsItsNameSuffixAndFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosenFormat");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("format");
        QTest::newRow("its own name") << "/shots/holiday.png"
                                      << "holiday"
                                      << "png"
                                      << "holiday.png"
                                      << "png";
        // The typed text equals the file's own name up to its last dot, so its inner dot stays;
        // the next row differs from it by one digit and gets "trip_2027".
        QTest::newRow("its own name with dots") << "/shots/trip.2026.png"
                                                << "trip.2026"
                                                << "png"
                                                << "trip.2026.png"
                                                << "png";
        QTest::newRow("another name typed is cleaned") << "/shots/trip.2026.png"
                                                       << "trip.2027"
                                                       << "png"
                                                       << "trip_2027.png"
                                                       << "png";
        // The chosen format is the file's own, so the suffix keeps the file's capitals, while
        // format() still answers in lower case.
        QTest::newRow("a camera's suffix as it is spelt") << "/dcim/IMG_0001.JPG"
                                                          << "IMG_0001"
                                                          << "jpg"
                                                          << "IMG_0001.JPG"
                                                          << "jpg";
        QTest::newRow("jpeg") << "/shots/scan.jpeg"
                              << "scan"
                              << "jpg"
                              << "scan.jpeg"
                              << "jpg";
        // The file's spelling of the suffix holds only for its own format: png replaces "jpeg"
        // here, though format() goes on reporting jpg.
        QTest::newRow("another format chosen") << "/shots/scan.jpeg"
                                               << "scan"
                                               << "png"
                                               << "scan.png"
                                               << "jpg";
        QTest::newRow("a format the editor does not write") << "/shots/old.bmp"
                                                            << "old"
                                                            << "png"
                                                            << "old.png"
                                                            << "";
    }
    void fileKeepsItsNameSuffixAndFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, typed);
        QFETCH(QString, chosenFormat);
        QFETCH(QString, saved);
        QFETCH(QString, format);
        const PictureOrigin file = PictureOrigin::file(path);
        QVERIFY(file.isFile());
        // The expected folder has no trailing slash: "/shots/holiday.png" is cut to "/shots".
        QCOMPARE(file.folder(), QUrl::fromLocalFile(path.left(path.lastIndexOf(QLatin1Char('/')))));
        QCOMPARE(file.format(), format);
        QCOMPARE(file.savedName(typed) + QLatin1Char('.') + file.suffix(chosenFormat), saved);
    }
};

QTEST_GUILESS_MAIN(PictureOriginTest)

#include "pictureorigintest.moc"
