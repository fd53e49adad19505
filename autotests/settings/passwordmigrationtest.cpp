// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The first start of the real program that finds a password in "vistrelrc",
// as earlier versions kept it, moves it into the keyring.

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
// The name the program holds on the session bus; the test waits for it to go away after stopping
// the program.
const QString programService = QStringLiteral("org.kde.vistrel");

// A file that cannot be opened reads as empty, so a missing password alone proves little; the
// later check for the Server entry shows that the file was there and readable.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

class PasswordMigrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartMovesThePasswordIntoTheKeyring();
};

void PasswordMigrationTest::firstStartMovesThePasswordIntoTheKeyring()
{
    // Holds the keyring's log, the program's configuration and its output, and is removed when the
    // test ends.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LoopbackKeyring keyring(folder.filePath(QStringLiteral("keyring.log")));
    QVERIFY(keyring.waitUntilReady());

    const QString configHome = folder.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(configHome));
    const QString rc = configHome + QStringLiteral("/vistrelrc");
    {
        // The block ends the KConfig object's life before the program starts, and sync puts the
        // entries on disk.
        KConfig old(rc, KConfig::SimpleConfig);
        QString value = QStringLiteral("old secret");
        KCoreConfigSkeleton::ItemPassword item(QStringLiteral("ftp"), QStringLiteral("Password"), value);
        item.writeConfig(&old);
        old.group("ftp").writeEntry("Server", "shots.example");
        old.sync();
    }
    // Guards the setup: without an entry on disk the wait below would succeed at once.
    QVERIFY(readFile(rc).contains("Password="));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program at the prepared file. The rest of the environment is kept, so it still
    // finds the session bus that carries the keyring.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(folder.filePath(QStringLiteral("vistrel.out")));
    program.setStandardErrorFile(folder.filePath(QStringLiteral("vistrel.err")));
    program.start(QStringLiteral(VISTREL_BINARY), QStringList());
    QVERIFY(program.waitForStarted(10000));

    // The outcome is stored, not verified yet, because a failed check returns at once and would
    // skip stopping the program.
    const bool moved = QTest::qWaitFor(
        [&rc] {
            return !readFile(rc).contains("Password");
        },
        20000);
    const QString inKeyring = LoopbackKeyring::lookup(QStringLiteral("vistrel"), QStringLiteral("ftp"));
    program.terminate();
    // Asks politely first and kills after five seconds.
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    (void)QTest::qWaitFor(
        [] {
            // The bus may drop the name a little after the process ends; the result is ignored, as
            // this is tidying and not a check.
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(programService).value();
        },
        5000);
    // On failure the message is what the program wrote to its error output.
    QVERIFY2(moved, readFile(folder.filePath(QStringLiteral("vistrel.err"))).constData());
    QCOMPARE(inKeyring, QStringLiteral("old secret"));
    const QByteArray file = readFile(rc);
    // The move must take out the password and leave its neighbours in the same group.
    QVERIFY(file.contains("Server=shots.example"));
    QVERIFY(!file.contains("old secret"));
}

QTEST_GUILESS_MAIN(PasswordMigrationTest)

#include "passwordmigrationtest.moc"
