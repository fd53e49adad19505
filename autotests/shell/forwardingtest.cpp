// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The command `vistrel`: it hands its whole command line and working folder
// to the running instance and exits with the instance's answer, answers help
// and version as the program does, and becomes the program when none runs.
// Without an X display it still answers help and version, and a start says
// which display it could not open.

#include <KDBusService>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

namespace
{
// The bus name tells the tests whether an instance is up: initTestCase() requires it to be free,
// and later steps poll it to see an instance come or go. The two paths come from the build as
// string literals: the command a user starts, and the program it turns into.
const QString serviceName = QStringLiteral("org.kde.vistrel");
const QString command = QStringLiteral(VISTREL_COMMAND);
const QString program = QStringLiteral(VISTREL_PROGRAM);

struct Finished {
    // Stays -1 when the process did not start, ran out of time or crashed. A normal exit status
    // lies between 0 and 255, so a failed run cannot match an expected one.
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs a program under the name "vistrel", as a user types it, while this
// process keeps answering on the bus.
Finished runAsVistrel(const QString &path,
                      const QStringList &arguments,
                      const QString &workingDirectory = QString(),
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty()) {
        process.setWorkingDirectory(workingDirectory);
    }
    // After -c, bash takes path as $0 and the rest as "$@", whose quotes keep spaces and empty
    // arguments intact. exec -a runs path with "vistrel" as its argv[0] and replaces bash, so the
    // status and the output are those of the program.
    process.start(QStringLiteral("/bin/bash"), QStringList{QStringLiteral("-c"), QStringLiteral("exec -a vistrel \"$0\" \"$@\""), path} + arguments);
    Finished finished;
    // qWaitFor() runs the event loop between its checks, which waitForFinished() would not. In the
    // last test this process is the instance that the child calls over D-Bus, and without a
    // running loop the child would wait for an answer in vain.
    if (!process.waitForStarted(10000)
        || !QTest::qWaitFor(
            [&] {
                return process.state() == QProcess::NotRunning;
            },
            30000)) {
        // kill() only sends the signal; the wait after it collects the child before process is
        // destroyed. The caller gets the defaults of Finished, with status -1.
        process.kill();
        process.waitForFinished();
        return finished;
    }
    // exitCode() means nothing after a crash, so a crash becomes -1 as well.
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.output = process.readAllStandardOutput();
    finished.errors = process.readAllStandardError();
    return finished;
}

// A display number no X server on this machine listens on.
QString unusedDisplay()
{
    int number = 4242;
    // An X server on display N leaves a socket XN or a lock file .XN-lock in /tmp, and either one
    // makes the number count as taken. If only /tmp/.X4242-lock exists, the result is ":4243".
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
        ++number;
    }
    return QStringLiteral(":%1").arg(number);
}

bool instanceRuns()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
}
}

// QTest runs the slots in the order of their declaration, and they share one bus name. A test that
// starts an instance as a child ends it and waits for the name to become free, since the next one
// needs a bus without an instance. Only the last test keeps the name, so a new test belongs before
// it. Output of the started instances goes to files in logDir.
class ForwardingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void linksNoGuiLibrary();
    void withoutInstanceTheCommandBecomesTheProgram();
    void helpAndVersionAnswerAsTheProgram_data();
    void helpAndVersionAnswerAsTheProgram();
    void withoutDisplay_data();
    void withoutDisplay();
    // Last: the instance it starts is this process, until it ends.
    void instanceGetsTheWholeCommandLineAndGivesTheStatus_data();
    void instanceGetsTheWholeCommandLineAndGivesTheStatus();

private:
    // Created along with the test object, so before initTestCase() can check the variable; that is
    // why its validity is asked for there. The folder is removed with the object, logs included.
    QTemporaryDir logDir{qEnvironmentVariable("VISTREL_TEST_SESSION") + QStringLiteral("/forwardingtest-XXXXXX")};
};

void ForwardingTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("VISTREL_TEST_SESSION"), "run inside scripts/test-session.sh");
    QVERIFY(logDir.isValid());
    // An instance that already ran would take the command lines meant for the instances started
    // here.
    QVERIFY(!instanceRuns());
}

void ForwardingTest::linksNoGuiLibrary()
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), command});
    QVERIFY(readelf.waitForFinished(10000));
    const QList<QByteArray> lines = readelf.readAllStandardOutput().split('\n');
    QStringList needed;
    for (const QByteArray &line : lines) {
        if (line.contains("(NEEDED)")) {
            // A line ends like "[libQt5Core.so.5]": the part after the opening bracket is taken
            // and the closing one chopped off, which leaves "libQt5Core.so.5".
            needed << QString::fromLatin1(line.mid(line.indexOf('[') + 1).chopped(1));
        }
    }
    // Also shows that the output was understood: with an empty list the loop below would pass
    // without checking a thing.
    QVERIFY(needed.contains(QStringLiteral("libQt5DBus.so.5")));
    for (const QString &library : std::as_const(needed)) {
        // Readelf lists the libraries linked directly, not those that they load in turn. Names
        // outside libQt5 and libKF5, such as the C library, are not judged.
        QVERIFY2(!library.startsWith(QLatin1String("libQt5")) || library == QLatin1String("libQt5Core.so.5") || library == QLatin1String("libQt5DBus.so.5"),
                 qPrintable(library));
        QVERIFY2(!library.startsWith(QLatin1String("libKF5")), qPrintable(library));
    }
}

void ForwardingTest::withoutInstanceTheCommandBecomesTheProgram()
{
    QProcess started;
    // Files instead of pipes: the instance runs on while the test does other things, and its
    // output needs no reader.
    started.setStandardOutputFile(logDir.filePath(QStringLiteral("program.out")));
    started.setStandardErrorFile(logDir.filePath(QStringLiteral("program.err")));
    started.start(command, {});
    QVERIFY(started.waitForStarted());
    QVERIFY(QTest::qWaitFor(instanceRuns, 15000));
    const QString owner = QDBusConnection::sessionBus().interface()->serviceOwner(serviceName).value();
    // The process that owns the name has the id QProcess started, so the command replaced itself
    // and did not start a child. The next line shows with what: /proc/PID/exe now leads to the
    // program. Canonical paths keep symbolic links out of the comparison.
    QCOMPARE(qint64(QDBusConnection::sessionBus().interface()->servicePid(owner).value()), started.processId());
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(started.processId())).canonicalFilePath(), QFileInfo(program).canonicalFilePath());

    // A second start hands over to it and ends; the instance stays.
    const Finished second = runAsVistrel(command, {});
    QCOMPARE(second.status, 0);
    QVERIFY(second.errors.isEmpty());
    QCOMPARE(started.state(), QProcess::Running);

    started.terminate();
    QVERIFY(started.waitForFinished(10000));
    // The bus daemon may notice the closed connection a little after the process has ended, so the
    // name is waited for separately.
    QVERIFY(QTest::qWaitFor(
        [] {
            return !instanceRuns();
        },
        5000));
}

void ForwardingTest::helpAndVersionAnswerAsTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
    // The help option stands behind a capture option, so the command has to look through the whole
    // line before it hands anything over.
    QTest::newRow("-h with another option") << QStringList{QStringLiteral("--capture"), QStringLiteral("-h")};
    QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")};
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")};
    QTest::newRow("--author") << QStringList{QStringLiteral("--author")};
    QTest::newRow("--license") << QStringList{QStringLiteral("--license")};
}

void ForwardingTest::helpAndVersionAnswerAsTheProgram()
{
    QFETCH(QStringList, arguments);
    // The program itself supplies the expected answer, so a changed help text needs no change
    // here. Both run under the same argv[0], so a usage line that shows the name cannot make them
    // differ.
    const Finished expected = runAsVistrel(program, arguments);
    QCOMPARE(expected.status, 0);
    QVERIFY(!expected.output.isEmpty());

    const Finished alone = runAsVistrel(command, arguments);
    QCOMPARE(alone.status, expected.status);
    QCOMPARE(alone.output, expected.output);
    QCOMPARE(alone.errors, expected.errors);

    // The same while an instance runs, which shows nothing for it.
    QProcess instance;
    // Append, because this runs once per row on the same two files; the default mode would
    // truncate them each time and keep only the last row's output.
    instance.setStandardOutputFile(logDir.filePath(QStringLiteral("instance.out")), QIODevice::Append);
    instance.setStandardErrorFile(logDir.filePath(QStringLiteral("instance.err")), QIODevice::Append);
    instance.start(command, {});
    // The command may run only once the name is taken; earlier, the comparison would just repeat
    // the case without an instance.
    QVERIFY(QTest::qWaitFor(instanceRuns, 15000));
    const Finished running = runAsVistrel(command, arguments);
    QCOMPARE(running.status, expected.status);
    QCOMPARE(running.output, expected.output);
    QCOMPARE(running.errors, expected.errors);
    QCOMPARE(instance.state(), QProcess::Running);
    instance.terminate();
    QVERIFY(instance.waitForFinished(10000));
    QVERIFY(QTest::qWaitFor(
        [] {
            return !instanceRuns();
        },
        5000));
}

void ForwardingTest::withoutDisplay_data()
{
    // A null display: DISPLAY unset, and QT_QPA_PLATFORM with it, as on a
    // desktop that does not set it; otherwise the session's xcb stays.
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Null: what the program writes with the display.
    QTest::addColumn<QString>("errors");

    const QString unset;
    const QString unused = unusedDisplay();
    const QString noDisplay = QStringLiteral("vistrel: no X display is set (DISPLAY is empty)\n");
    const QString cannotOpen = QStringLiteral("vistrel: cannot open the X display \"%1\"\n").arg(unused);
    // withoutDisplay() checks that this very path does not exist afterwards, so the file name has
    // to stay the same in both places.
    const QStringList toFile{QStringLiteral("--fullscreen"), QStringLiteral("--output"), logDir.filePath(QStringLiteral("never.png"))};
    // Six rows for each of the two displays, twelve in all. Help, version and the misspelt option
    // must be answered as if there were a display; the three rows that really start something get
    // the message about the display and status 1.
    for (const auto &[display, error] : {std::pair(unset, noDisplay), std::pair(unused, cannotOpen)}) {
        const QString name = display.isNull() ? QStringLiteral("DISPLAY unset") : display;
        QTest::addRow("%s, --help", qPrintable(name)) << display << QStringList{QStringLiteral("--help")} << 0 << QString();
        QTest::addRow("%s, --version", qPrintable(name)) << display << QStringList{QStringLiteral("--version")} << 0 << QString();
        QTest::addRow("%s, a mistake", qPrintable(name)) << display << QStringList{QStringLiteral("--fulscreen")} << 1 << QString();
        QTest::addRow("%s, no argument", qPrintable(name)) << display << QStringList() << 1 << error;
        QTest::addRow("%s, --capture", qPrintable(name)) << display << QStringList{QStringLiteral("--capture")} << 1 << error;
        QTest::addRow("%s, into a file", qPrintable(name)) << display << toFile << 1 << error;
    }
}

void ForwardingTest::withoutDisplay()
{
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, errors);

    // A copy for the child alone; the display of this process stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display.isNull()) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    const Finished finished = runAsVistrel(command, arguments, QString(), environment);
    QCOMPARE(finished.status, status);
    // The expected text comes from a second run in the unchanged environment. For --fulscreen both
    // runs must end with status 1 and write the same output and errors.
    if (errors.isNull()) {
        const Finished withDisplay = runAsVistrel(command, arguments);
        QCOMPARE(withDisplay.status, status);
        QCOMPARE(finished.output, withDisplay.output);
        QCOMPARE(finished.errors, withDisplay.errors);
    } else {
        QCOMPARE(finished.output, QByteArray());
        QCOMPARE(QString::fromUtf8(finished.errors), errors);
    }
    QVERIFY(!instanceRuns());
    QVERIFY(!QFileInfo::exists(logDir.filePath(QStringLiteral("never.png"))));
}

void ForwardingTest::instanceGetsTheWholeCommandLineAndGivesTheStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("answer");
    QTest::newRow("no arguments, status 0") << QStringList() << 0;
    // The command must pass on what it does not know instead of refusing it. The space and the ä
    // show that arguments arrive undivided and in the right encoding.
    QTest::newRow("options unknown to the command, status 3")
        << QStringList{QStringLiteral("--capture"), QStringLiteral("--some-later-option=a b"), QStringLiteral("ä file.png")} << 3;
    // 255 is the highest exit status a process can report, so a larger answer could not be tested
    // this way.
    QTest::newRow("a lone dash and an empty argument, status 255") << QStringList{QStringLiteral("-"), QString()} << 255;
}

void ForwardingTest::instanceGetsTheWholeCommandLineAndGivesTheStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, answer);
    // This process is the running instance, through the same single-instance
    // service the program uses.
    static std::unique_ptr<KDBusService> service;
    // Static like the service, because QTest calls this function once per row and the service with
    // its handler lives on between the calls. Locals captured by reference would be gone by the
    // second row.
    static QStringList received;
    static QString receivedDirectory;
    static int reply = 0;
    if (!service) {
        // KDBusService builds its bus name from the reversed domain and the application name:
        // kde.org and vistrel give org.kde.vistrel, the value of serviceName. Both must be set
        // before the service is constructed.
        QCoreApplication::setApplicationName(QStringLiteral("vistrel"));
        QCoreApplication::setOrganizationDomain(QStringLiteral("kde.org"));
        service = std::make_unique<KDBusService>(KDBusService::Unique);
        // Runs inside the event loop that runAsVistrel() keeps going, while the command waits for
        // its answer. The value set here becomes the exit status of the command.
        QObject::connect(service.get(), &KDBusService::activateRequested, service.get(), [](const QStringList &arguments, const QString &directory) {
            received = arguments;
            receivedDirectory = directory;
            service->setExitValue(reply);
        });
        QVERIFY(instanceRuns());
    }
    // Emptied for each row, so a command line that never arrived cannot pass on the values of the
    // row before. The answer too has to be in place before the command starts.
    received.clear();
    receivedDirectory.clear();
    reply = answer;

    QTemporaryDir workingDirectory(logDir.filePath(QStringLiteral("cwd-XXXXXX")));
    const Finished finished = runAsVistrel(command, arguments, workingDirectory.path());
    QCOMPARE(finished.status, answer);
    // The program name is handed over as well, so the row without arguments expects a list of one
    // entry.
    QCOMPARE(received, QStringList{QStringLiteral("vistrel")} + arguments);
    QCOMPARE(QFileInfo(receivedDirectory).canonicalFilePath(), QFileInfo(workingDirectory.path()).canonicalFilePath());
}

QTEST_GUILESS_MAIN(ForwardingTest)

#include "forwardingtest.moc"
