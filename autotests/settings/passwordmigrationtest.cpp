// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The first start of the real program that finds a password where earlier
// versions kept it, in "vistrelrc" or in the keyring under a key that named
// no server, moves it into the keyring's entry of the configured server.

#include "loopbackkeyring.h"

#include <KConfig>
#include <KConfigGroup>
#include <KCoreConfigSkeleton>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The end of each row waits until this bus name is free, so the next row's program does not meet
// one still held by the last.
const QString programService = QStringLiteral("org.kde.vistrel");

// A file that cannot be opened reads as empty, so a check that something is absent passes on it
// too. The test therefore also asks for the server's line.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

// Each row builds its own folder, keyring and configuration and runs the program as a child
// process. Only the file and the keyring show what it did.
class PasswordMigrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartMovesThePasswordIntoTheKeyring_data();
    void firstStartMovesThePasswordIntoTheKeyring();
};

void PasswordMigrationTest::firstStartMovesThePasswordIntoTheKeyring_data()
{
    // inFile picks the old place of the password, connection holds the lines of the [ftp] group,
    // and entry is the key expected in the keyring.
    QTest::addColumn<bool>("inFile");
    QTest::addColumn<QByteArray>("connection");
    QTest::addColumn<QString>("entry");

    // Type and Port are left out, so their defaults give the key: FTP and 21, and no "user@" part
    // without a Username.
    QTest::newRow("from the file, an FTP server") << true << QByteArray("Server=shots.example\n") << "ftp://shots.example:21";
    QTest::newRow("from the old keyring entry, an FTP server") << false << QByteArray("Server=shots.example\n") << "ftp://shots.example:21";
    QTest::newRow("from the old keyring entry, an SFTP server and user")
        << false << QByteArray("Server=shots.example\nType=SFTP\nPort=2222\nUsername=me\n") << "sftp://me@shots.example:2222";
}

void PasswordMigrationTest::firstStartMovesThePasswordIntoTheKeyring()
{
    QFETCH(bool, inFile);
    QFETCH(QByteArray, connection);
    QFETCH(QString, entry);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Declared after the folder, so it is destroyed before the folder that holds its log.
    LoopbackKeyring keyring(folder.filePath(QStringLiteral("keyring.log")));
    QVERIFY(keyring.waitUntilReady());

    const QString configHome = folder.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(configHome));
    const QString rc = configHome + QStringLiteral("/vistrelrc");
    {
        // The block closes the file, which writes it out before KConfig opens it below.
        QFile file(rc);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ftp]\n" + connection);
    }
    if (inFile) {
        KConfig old(rc, KConfig::SimpleConfig);
        QString value = QStringLiteral("old secret");
        // This item writes the password obscured, so the check below looks for the key and not for
        // the text.
        KCoreConfigSkeleton::ItemPassword item(QStringLiteral("ftp"), QStringLiteral("Password"), value);
        item.writeConfig(&old);
        old.sync();
        QVERIFY(readFile(rc).contains("Password="));
    } else {
        QVERIFY(LoopbackKeyring::store(QStringLiteral("vistrel"), QStringLiteral("ftp"), QStringLiteral("old secret")));
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child gets this folder; the bus address it inherits leads it to the same keyring.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(folder.filePath(QStringLiteral("vistrel.out")));
    program.setStandardErrorFile(folder.filePath(QStringLiteral("vistrel.err")));
    program.start(QStringLiteral(VISTREL_BINARY), QStringList());
    QVERIFY(program.waitForStarted(10000));

    // The outcome is kept and checked only after the program has ended, since a failing QVERIFY
    // would leave the function at once.
    const bool moved = QTest::qWaitFor(
        [&rc, &entry] {
            return !readFile(rc).contains("Password") && LoopbackKeyring::lookup(QStringLiteral("vistrel"), QStringLiteral("ftp")).isEmpty()
                && !LoopbackKeyring::lookup(QStringLiteral("vistrel"), entry).isEmpty();
        },
        20000);
    const QString inKeyring = LoopbackKeyring::lookup(QStringLiteral("vistrel"), entry);
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    (void)QTest::qWaitFor(
        [] {
            // The result is dropped: a name still registered after 5 seconds does not fail the
            // row.
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(programService).value();
        },
        5000);
    QVERIFY2(moved, readFile(folder.filePath(QStringLiteral("vistrel.err"))).constData());
    QCOMPARE(inKeyring, QStringLiteral("old secret"));
    const QByteArray file = readFile(rc);
    // The server's line shows that only the password was taken out of the group.
    QVERIFY(file.contains("Server=shots.example"));
    QVERIFY(!file.contains("old secret"));
    QVERIFY(!file.contains("Password"));
}

QTEST_GUILESS_MAIN(PasswordMigrationTest)

#include "passwordmigrationtest.moc"
