// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The program as installed by `cmake --install --prefix PREFIX` in KWin's
// Wayland session with KWin's permission checks on, the session's data
// folders starting with PREFIX/share: KWin hands the installed program the
// screen and its window list, and refuses a program no installed desktop
// file names, which then says so.

#include "kwinscreen.h"
#include "patternwindow.h"
#include "picturecompare.h"
#include "testdesktop.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Set at build time. The same value locates the installed program under bin and is checked against
// the session's data folders, so the build and the session must agree on it.
const QString prefix = QStringLiteral(VISTREL_INSTALL_PREFIX);
constexpr int runTimeoutMs = 20000;
// KWin reads new desktop files when it next looks for one, a moment later.
constexpr int desktopFileTimeoutMs = 15000;

// Which rectangle the program's picture is compared with: the whole desktop, or the active window
// with or without its frame.
enum class Area { FullScreen, Frame, Client };

// An exitCode of 0 or more comes from the program itself. It stays -1 when the run timed out and
// is -2 when the program crashed, so neither can pass for a success (0) or a refusal (1).
struct Run {
    int exitCode = -1;
    QString standardError;
};

// An empty platform leaves QT_QPA_PLATFORM as the session set it; "xcb" overrides it for this one
// process and not for the test.
Run run(const QString &program, const QStringList &arguments, const QString &platform = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!platform.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // Waiting this way keeps the test's own event loop turning, so its pattern window can still
    // repaint while the program takes its picture. A blocking wait would freeze that window.
    if (!QTest::qWaitFor(
            [&] {
                return process.state() == QProcess::NotRunning;
            },
            runTimeoutMs)) {
        // The wait after the kill lets the process end before its QProcess is destroyed. What it
        // wrote to standard error is dropped here, so a timeout shows up only as -1 with an empty
        // message.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}
}
// Lets QTest store an Area in a data column and fetch it again. It has to stand outside the
// anonymous namespace, because it specialises a Qt template.
Q_DECLARE_METATYPE(Area)

class InstalledCaptureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedProgramGetsTheScreenAndItsWindows_data();
    void installedProgramGetsTheScreenAndItsWindows();
    void programNoDesktopFileNamesIsRefusedAndSaysWhy();

private:
    std::unique_ptr<TestDesktop> desktop = TestDesktop::create();
    PatternWindow window;
    QTemporaryDir dir;
};

void InstalledCaptureTest::initTestCase()
{
    // A failure in initTestCase keeps the test functions from running, so a wrong session is
    // reported once, here.
    QVERIFY2(TestDesktop::isWaylandSession() && qEnvironmentVariable("VISTREL_TEST_PERMISSION_CHECKS") == QLatin1String("1"),
             "run inside scripts/test-session.sh with VISTREL_TEST_WM=kwin-wayland and VISTREL_TEST_PERMISSION_CHECKS=1");
    // Being somewhere in the list is not enough: with prefix /opt/v, "/opt/v/share:/usr/share"
    // passes and "/usr/share:/opt/v/share" fails. Earlier folders win when a desktop file is
    // looked up.
    QVERIFY2(qEnvironmentVariable("XDG_DATA_DIRS").startsWith(prefix + QStringLiteral("/share")), "the session's data folders start with the prefix");
    QVERIFY(dir.isValid());
    // This test reads the screen back as a program KWin allows to.
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QStringLiteral("/vistrel-installedcapturetest.desktop");
    QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
    // Exec is the resolved path of the running test binary, so the entry names this very
    // executable wherever it was built.
    QVERIFY(writeFile(entry,
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Vistrel install test\nNoDisplay=true\nExec=%1\n"
                                     "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n")
                          .arg(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget())
                          .toUtf8()));
    // A null picture counts as "not allowed yet", so the question is repeated until KWin has taken
    // in the new entry.
    QVERIFY2(QTest::qWaitFor(
                 [] {
                     return !KWinScreen::workspace().isNull();
                 },
                 desktopFileTimeoutMs),
             "KWin does not let the test read the screen");
    QVERIFY(window.showAt(QPoint(200, 150)));
    QVERIFY(desktop->activate(&window));
}

void InstalledCaptureTest::installedProgramGetsTheScreenAndItsWindows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Area>("area");
    QTest::addColumn<QString>("platform");
    QTest::newRow("full screen") << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen << QString();
    QTest::newRow("full screen through XWayland") << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen << QStringLiteral("xcb");
    QTest::newRow("active window with its frame") << QStringList{QStringLiteral("--active-window")} << Area::Frame << QString();
    QTest::newRow("active window without its frame") << QStringList{QStringLiteral("--active-window"), QStringLiteral("--client-only")} << Area::Client
                                                     << QString();
}

void InstalledCaptureTest::installedProgramGetsTheScreenAndItsWindows()
{
    QFETCH(QStringList, arguments);
    QFETCH(Area, area);
    QFETCH(QString, platform);
    // Repeated for each row, because --active-window takes whichever window is active at that
    // moment.
    QVERIFY(desktop->activate(&window));
    QRect rect = desktop->rect();
    if (area != Area::FullScreen) {
        const std::optional<TestDesktop::Window> active = desktop->activeWindow();
        QVERIFY(active);
        rect = area == Area::Frame ? active->frame : active->client;
    }
    // Read before the program runs, so the desktop must look the same until the program has taken
    // its own picture.
    const QImage shown = desktop->read(rect);
    QVERIFY(!shown.isNull());

    const QString file = dir.filePath(QStringLiteral("shot.png"));
    // The rows share one file name; without this, a picture left by an earlier row could pass for
    // this one's.
    QFile::remove(file);
    const Run result = run(prefix + QStringLiteral("/bin/vistrel"), arguments + QStringList{QStringLiteral("--output"), file}, platform);
    QVERIFY2(result.exitCode == 0, qPrintable(result.standardError));
    const QString difference = firstDifference(QImage(file), shown);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void InstalledCaptureTest::programNoDesktopFileNamesIsRefusedAndSaysWhy()
{
    const QString file = dir.filePath(QStringLiteral("refused.png"));
    // The build tree's program, which no installed desktop file names.
    const Run result = run(QStringLiteral(VISTREL_BINARY), {QStringLiteral("--fullscreen"), QStringLiteral("--output"), file});
    // Exactly 1, not merely non-zero: a timeout (-1) or a crash (-2) must not count as a refusal.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.standardError.contains(QLatin1String("the desktop file org.kde.vistrel.program.desktop that allows it is not installed")),
             qPrintable(result.standardError));
    // A refused capture must leave no file behind, not even an empty one.
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(InstalledCaptureTest)

#include "installedcapturetest.moc"
