// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "settings.h"

#include <KConfig>
#include <KConfigGroup>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace
{
// A child run of this test reads the file a parent wrote, as a fresh process.
constexpr auto childEnvironment = "VISTREL_SETTINGS_TEST_CHILD";

// The folder depends on the test mode of QStandardPaths, so this gives the test's own file only
// after initTestCase has switched that mode on.
QString configPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vistrelrc");
}
}

// The slots run in the order declared, and that order matters: the defaults are read before any
// slot changes the one Settings object of the process. The same program also serves as the child,
// which runs childReadsWrittenValues alone while the other slots skip themselves.
class SettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void defaultsInFreshHome_data();
    void defaultsInFreshHome();
    void itemsInDeclaredOrder();
    void valuesWrittenAreReadByFreshProcess();
    void childReadsWrittenValues();
    void immutableKeyKeepsItsValue();

private:
    bool isChild() const;
};

bool SettingsTest::isChild() const
{
    // Only the presence of the variable counts, not its value.
    return qEnvironmentVariableIsSet(childEnvironment);
}

void SettingsTest::initTestCase()
{
    // Needed in parent and child alike, and before anything touches Settings: it keeps the user's
    // own file out of the test and leads both processes to the same folder.
    QStandardPaths::setTestModeEnabled(true);
    // The child must not remove the file, as it holds the values it is to read.
    if (!isChild()) {
        QFile::remove(configPath());
    }
}

void SettingsTest::defaultsInFreshHome_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    // The rows read Settings while the table is built, so in a child they would hold what the
    // parent wrote and not the defaults.
    if (isChild()) {
        return;
    }
    QTest::newRow("LastSaveLocationUrl empty") << QVariant(Settings::lastSaveLocationUrl()) << QVariant(QString());
    QTest::newRow("DontAskSaveLocation false") << QVariant(Settings::dontAskSaveLocation()) << QVariant(false);
    QTest::newRow("DefaultSaveLocationUrl empty") << QVariant(Settings::defaultSaveLocationUrl()) << QVariant(QString());
    // Today's names: screen_ and the date and time.
    QTest::newRow("FilenamePattern of today's names") << QVariant(Settings::filenamePattern()) << QVariant(QStringLiteral("screen_%Y%m%d-%H%M%S"));
    QTest::newRow("Server empty") << QVariant(Settings::server()) << QVariant(QString());
    // 0 is the position of FTP among the choices that itemsInDeclaredOrder checks.
    QTest::newRow("Type FTP") << QVariant(Settings::type()) << QVariant(0);
    QTest::newRow("Port 21") << QVariant(Settings::port()) << QVariant(21u);
    QTest::newRow("Directory root") << QVariant(Settings::directory()) << QVariant(QStringLiteral("/"));
    QTest::newRow("Username empty") << QVariant(Settings::username()) << QVariant(QString());
    QTest::newRow("UseClipboard false") << QVariant(Settings::useClipboard()) << QVariant(false);
    QTest::newRow("ClipboardContents empty") << QVariant(Settings::clipboardContents()) << QVariant(QString());
}

void SettingsTest::defaultsInFreshHome()
{
    if (isChild()) {
        QSKIP("only in the parent run");
    }
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    QCOMPARE(value, expected);
}

void SettingsTest::itemsInDeclaredOrder()
{
    if (isChild()) {
        QSKIP("only in the parent run");
    }
    const QStringList expected{
        QStringLiteral("general/LastSaveLocationUrl"),
        QStringLiteral("general/DontAskSaveLocation"),
        QStringLiteral("general/DefaultSaveLocationUrl"),
        QStringLiteral("general/FilenamePattern"),
        QStringLiteral("general/TextRecognitionLanguage"),
        QStringLiteral("ftp/Server"),
        QStringLiteral("ftp/Type"),
        QStringLiteral("ftp/Port"),
        QStringLiteral("ftp/Directory"),
        QStringLiteral("ftp/Username"),
        QStringLiteral("ftp/UseClipboard"),
        QStringLiteral("ftp/ClipboardContents"),
    };
    QStringList items;
    for (const KConfigSkeletonItem *item : Settings::self()->items()) {
        // Name and key being equal lets findItem() and isImmutable() be called with the key as it
        // stands in the file.
        QCOMPARE(item->name(), item->key());
        items << item->group() + QLatin1Char('/') + item->key();
    }
    // Comparing whole lists also catches an item added or dropped, not just one moved.
    QCOMPARE(items, expected);
    // The password is kept in the keyring, never in the file.
    QVERIFY(!Settings::self()->findItem(QStringLiteral("Password")));
    auto type = dynamic_cast<KCoreConfigSkeleton::ItemEnum *>(Settings::self()->findItem(QStringLiteral("Type")));
    QVERIFY(type);
    // Settings::type() gives the position in this list, so FTP has to stay 0 and SFTP 1.
    QCOMPARE(type->choices().size(), 2);
    QCOMPARE(type->choices().at(0).name, QStringLiteral("FTP"));
    QCOMPARE(type->choices().at(1).name, QStringLiteral("SFTP"));
}

void SettingsTest::valuesWrittenAreReadByFreshProcess()
{
    if (isChild()) {
        QSKIP("only in the parent run");
    }
    Settings::setDefaultSaveLocationUrl(QStringLiteral("file:///tmp/shots/"));
    Settings::setDontAskSaveLocation(true);
    Settings::setLastSaveLocationUrl(QStringLiteral("ftp://example.invalid/up"));
    QVERIFY(Settings::self()->save());

    // A KConfig of its own reads the file, so the check does not rest on what the Settings object
    // remembers.
    KConfig file(QStringLiteral("vistrelrc"));
    QCOMPARE(file.group("general").readEntry("DefaultSaveLocationUrl"), QStringLiteral("file:///tmp/shots/"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this mark the child would skip its only check and still exit with 0.
    environment.insert(QString::fromLatin1(childEnvironment), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Qt Test runs only the slots named as arguments, so the text must match the slot's name.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childReadsWrittenValues")});
    QVERIFY(child.waitForFinished(30000));
    // The exit code means something only after a normal exit; for Qt Test it counts the failures.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void SettingsTest::childReadsWrittenValues()
{
    if (!isChild()) {
        QSKIP("run as a fresh process by valuesWrittenAreReadByFreshProcess");
    }
    QCOMPARE(Settings::defaultSaveLocationUrl(), QStringLiteral("file:///tmp/shots/"));
    QCOMPARE(Settings::dontAskSaveLocation(), true);
    QCOMPARE(Settings::lastSaveLocationUrl(), QStringLiteral("ftp://example.invalid/up"));
    // The parent never set the port, so the default has to show through in a file that lacks the
    // key.
    QCOMPARE(Settings::port(), 21u);
}

void SettingsTest::immutableKeyKeepsItsValue()
{
    if (isChild()) {
        QSKIP("only in the parent run");
    }
    {
        // [$i] makes a single key immutable for KConfig. The second key has no such mark and shows
        // that the rest of the group can still be changed. The block closes the file before it is
        // loaded.
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[general]\nDefaultSaveLocationUrl[$i]=file:///locked\nDontAskSaveLocation=false\n");
    }
    Settings::self()->load();
    QCOMPARE(Settings::defaultSaveLocationUrl(), QStringLiteral("file:///locked"));
    QVERIFY(Settings::self()->isImmutable(QStringLiteral("DefaultSaveLocationUrl")));

    // Both setters are called, but only the unmarked key takes the new value; the locked one drops
    // it without an error, and save() still succeeds.
    Settings::setDefaultSaveLocationUrl(QStringLiteral("file:///elsewhere"));
    Settings::setDontAskSaveLocation(true);
    QCOMPARE(Settings::defaultSaveLocationUrl(), QStringLiteral("file:///locked"));
    QCOMPARE(Settings::dontAskSaveLocation(), true);
    QVERIFY(Settings::self()->save());

    KConfig reread(QStringLiteral("vistrelrc"));
    QCOMPARE(reread.group("general").readEntry("DefaultSaveLocationUrl"), QStringLiteral("file:///locked"));
    QCOMPARE(reread.group("general").readEntry("DontAskSaveLocation", false), true);
}

QTEST_GUILESS_MAIN(SettingsTest)

#include "settingstest.moc"
