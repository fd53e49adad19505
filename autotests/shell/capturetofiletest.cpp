// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The real program with --output: each area's picture against the desktop
// read back just before (from the X server, or from KWin in its Wayland
// session), at device pixel ratios 1 and 2 and on every monitor, and in a
// Wayland session through XWayland too; what a failed write says and leaves
// behind; and what a Wayland session without KWin's screenshot interface gets.
//
// Runs in the test session, on two monitors (scripts/grabber-xserver.sh
// two-monitors), where no instance, tray or shortcut daemon runs, and in
// KWin's Wayland session, also on two monitors at scale 2.

#include "patternwindow.h"
#include "picturecompare.h"
#include "privatemounts.h"
#include "testdesktop.h"
#include "testfiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace
{
// Upper limit for one run of the program, startup included. It has to stay well above the longest
// delay a test asks for, which is 1 s.
constexpr int runTimeoutMs = 20000;

// What one run of the program left behind, as collected by vistrel().
struct Run {
    // Stays -1 when the run was killed after the timeout and becomes -2 after a crash, so neither
    // can be taken for the program's own 0 or 1.
    int exitCode = -1;
    QByteArray standardOutput;
    // Not the whole stream: the last line that starts with the program's name, or a note that the
    // run did not finish.
    QString standardError;
    // Counted from just before the start, so it includes startup and can prove that a delay was
    // kept, but not how exact it was. It stays 0 after a timeout.
    qint64 milliseconds = 0;
};

// Recognises the format from the bytes, as a buffer has no file name to go by, and asks for it
// before reading, while the data is still ahead of the reader. Unreadable bytes give a null image.
QImage decoded(const QByteArray &bytes, QByteArray *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

// Screen goes with a monitor index; Frame and Client both follow the active window.
enum class Area { FullScreen, Screen, Frame, Client };
}
Q_DECLARE_METATYPE(Area)

class CaptureToFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void pictureIsTheDesktopAsItWas_data();
    void pictureIsTheDesktopAsItWas();
    void jpegIsTheDesktopAtQuality100();
    void delayedCaptureShowsTheDesktopAfterTheDelay();
    void failedWriteSaysWhyAndLeavesNothing_data();
    void failedWriteSaysWhyAndLeavesNothing();
    void waylandSessionWithoutKWinSaysWhatIsMissing_data();
    void waylandSessionWithoutKWinSaysWhatIsMissing();

private:
    // An empty scale factor, output file or environment map leaves that setting as this process
    // has it.
    Run vistrel(const QStringList &arguments,
                const QString &scaleFactor = QString(),
                const QString &standardOutputFile = QString(),
                const QMap<QString, QString> &environment = {});
    bool activatePatternWindow();
    QRect expectedRect(Area area, int screenIndex);

    std::unique_ptr<TestDesktop> desktop = TestDesktop::create();
    // Shared by the tests. pictureIsTheDesktopAsItWas() compares the folder's listing as a whole,
    // so a file left here by another test would make it fail; the JPEG and delay tests remove
    // theirs.
    QTemporaryDir dir;
    PatternWindow window;
    // The folder with a private mount on it, empty when there is none. It is a member so that
    // cleanup() can unmount after a test that ended early.
    QString mounted;
};

void CaptureToFileTest::initTestCase()
{
    QVERIFY(desktop->isValid());
    QVERIFY(dir.isValid());
    // Across the two monitors where there are two.
    QRect placement;
    const auto monitors = desktop->monitors();
    for (const TestDesktop::Monitor &monitor : monitors) {
        // Grows to the rectangle around the monitors taken in so far.
        placement |= monitor.geometry;
    }
    // Two monitors 1920 wide, side by side, give a width of 3840 and so x = 1620, which is 300 to
    // the left of the border between them.
    const QPoint topLeft(placement.width() / 2 - 300, 150);
    QVERIFY(window.showAt(topLeft));
    // A Wayland client can't choose its own position, so the desktop is asked to place the window
    // as well.
    QVERIFY(desktop->place(&window, topLeft));
    QVERIFY(activatePatternWindow());
}

// Runs after each row, also when a check failed or the row was skipped, so a mount doesn't stay
// over the temporary folder.
void CaptureToFileTest::cleanup()
{
    if (!mounted.isEmpty()) {
        PrivateMounts::unmount(mounted);
        mounted.clear();
    }
}

// Runs the built program as a child process and waits for its end. Settings go through the child's
// environment, so this process and its own readings of the desktop are unaffected.
Run CaptureToFileTest::vistrel(const QStringList &arguments,
                               const QString &scaleFactor,
                               const QString &standardOutputFile,
                               const QMap<QString, QString> &variables)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!scaleFactor.isEmpty()) {
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
    }
    // Comes after the scale factor, so a variable given by the caller wins over one set above or
    // inherited.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        environment.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty()) {
        // Has to be set before the start. The output then goes to that file, and the
        // standardOutput of the returned Run stays empty.
        process.setStandardOutputFile(standardOutputFile);
    }
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(VISTREL_BINARY), arguments);
    Run run;
    // With the event loop running, for windows of this process that change meanwhile.
    if (!QTest::qWaitFor(
            [&] {
                return process.state() == QProcess::NotRunning;
            },
            runTimeoutMs)) {
        // kill() only asks for the end; the wait makes sure the process is gone before the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        run.standardError = QStringLiteral("did not finish");
        return run;
    }
    run.milliseconds = clock.elapsed();
    // After a crash the exit code means nothing, so it is replaced by -2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardOutput = process.readAllStandardOutput();
    // The program's own message; Qt may have warned before it.
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // A later match replaces an earlier one, and the text stays empty when no line matches.
        if (line.startsWith(QLatin1String("vistrel: "))) {
            run.standardError = line;
        }
    }
    return run;
}

bool CaptureToFileTest::activatePatternWindow()
{
    return desktop->activate(&window);
}

// The rectangle the program should capture, as read from the desktop at the time of the call.
// Screen takes the monitor's deviceRect, the one that counts for pixels, whereas the tests move
// the pointer by its geometry.
QRect CaptureToFileTest::expectedRect(Area area, int screenIndex)
{
    switch (area) {
    case Area::FullScreen:
        return desktop->rect();
    case Area::Screen:
        return desktop->monitors().at(screenIndex).deviceRect;
    case Area::Frame:
    case Area::Client: {
        const std::optional<TestDesktop::Window> active = desktop->activeWindow();
        // Without an active window the rectangle is null, which callers can catch with isValid().
        return !active ? QRect() : area == Area::Frame ? active->frame : active->client;
    }
    }
    return {};
}

// With two monitors there are six rows for each ratio, twelve for both, and twice that in a
// Wayland session, where the rows are repeated through XWayland.
void CaptureToFileTest::pictureIsTheDesktopAsItWas_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Area>("area");
    QTest::addColumn<int>("screenIndex");
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<bool>("standardOutput");
    QTest::addColumn<QString>("platform");

    const int screens = QGuiApplication::screens().size();
    // In a Wayland session the program may run on XWayland, whose X root
    // holds none of the Wayland windows: it reads the screen from KWin all the same.
    QStringList platforms{QString()};
    if (TestDesktop::isWaylandSession()) {
        // The empty entry before it means that QT_QPA_PLATFORM is left as inherited.
        platforms << QStringLiteral("xcb");
    }
    for (const QString &platform : std::as_const(platforms)) {
        for (const QString &scale : {QStringLiteral("1"), QStringLiteral("2")}) {
            // Gives back a pointer because newRow() returns a reference, which a lambda with a
            // deduced return type would turn into a copy. The values have to be streamed into the
            // table's own row.
            const auto row = [&](const QString &name) {
                const QString through = platform.isEmpty() ? QString() : QStringLiteral(" through XWayland");
                return &QTest::newRow(qPrintable(QStringLiteral("%1 at ratio %2%3").arg(name, scale, through)));
            };
            *row(QStringLiteral("full screen")) << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen << 0 << scale << false << platform;
            *row(QStringLiteral("full screen on standard output"))
                << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen << 0 << scale << true << platform;
            for (int screen = 0; screen < screens; ++screen) {
                *row(QStringLiteral("monitor %1 under the pointer").arg(screen + 1))
                    << QStringList{QStringLiteral("--current-screen")} << Area::Screen << screen << scale << false << platform;
            }
            *row(QStringLiteral("active window with its frame"))
                << QStringList{QStringLiteral("--active-window")} << Area::Frame << 0 << scale << false << platform;
            *row(QStringLiteral("active window without its frame"))
                << QStringList{QStringLiteral("--active-window"), QStringLiteral("--client-only")} << Area::Client << 0 << scale << false << platform;
        }
    }
}

void CaptureToFileTest::pictureIsTheDesktopAsItWas()
{
    QFETCH(QStringList, arguments);
    QFETCH(Area, area);
    QFETCH(int, screenIndex);
    QFETCH(QString, scaleFactor);
    QFETCH(bool, standardOutput);
    QFETCH(QString, platform);

    // Puts the pointer on the monitor that --current-screen should pick. The rows for other areas
    // have index 0 and don't depend on it.
    desktop->input().movePointer(desktop->monitors().at(screenIndex).geometry.center());
    QVERIFY(activatePatternWindow());
    const QRect rect = expectedRect(area, screenIndex);
    QVERIFY(rect.isValid());
    // Read before the program starts, so the comparison is with the desktop as it was at that
    // point.
    const QImage frozen = desktop->read(rect);
    QVERIFY(!frozen.isNull());

    const QString file = dir.filePath(QStringLiteral("shot.png"));
    // A picture left by the row before must not pass for the one this row writes.
    QFile::remove(file);
    QMap<QString, QString> environment;
    if (!platform.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    // The same frozen picture is expected at ratio 1 and 2: the factor scales the program's own
    // Qt, not the pixels on the desktop.
    const Run run =
        vistrel(arguments + QStringList{QStringLiteral("--output"), standardOutput ? QStringLiteral("-") : file}, scaleFactor, QString(), environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QByteArray format;
    const QImage picture = decoded(standardOutput ? run.standardOutput : readFile(file), &format);
    QCOMPARE(format, QByteArray("png"));
    const QString difference = firstDifference(picture, frozen);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Catches leftovers such as a temporary file, and any file at all when the picture went to
    // standard output.
    QCOMPARE(folderEntries(dir.path()), standardOutput ? QStringList() : QStringList{QStringLiteral("shot.png")});
}

// JPEG loses detail, so the pixels can't be compared with the desktop. Instead the frozen picture
// is encoded here at quality 100 and the files are compared byte by byte, which relies on the
// program using the same Qt encoder.
void CaptureToFileTest::jpegIsTheDesktopAtQuality100()
{
    QVERIFY(activatePatternWindow());
    const QRect rect = expectedRect(Area::Client, 0);
    const QImage frozen = desktop->read(rect);
    QBuffer reference;
    reference.open(QIODevice::WriteOnly);
    QImageWriter writer(&reference, "jpeg");
    writer.setQuality(100);
    QVERIFY(writer.write(frozen));

    // The capitals check that the suffix is recognised in either case.
    const QString file = dir.filePath(QStringLiteral("shot.JPG"));
    const Run run = vistrel({QStringLiteral("--active-window"), QStringLiteral("--client-only"), QStringLiteral("--output"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(readFile(file) == reference.data());
    QVERIFY(QFile::remove(file));
}

// The window changes 400 ms after the call and the capture is due no earlier than 1000 ms, so a
// red picture shows that the desktop was read after the wait.
void CaptureToFileTest::delayedCaptureShowsTheDesktopAfterTheDelay()
{
    QVERIFY(activatePatternWindow());
    const QRect rect = expectedRect(Area::Client, 0);
    // The window turns red while the program waits.
    window.coverLater(Qt::red, 400);

    const QString file = dir.filePath(QStringLiteral("late.png"));
    const Run run = vistrel(
        {QStringLiteral("--active-window"), QStringLiteral("--client-only"), QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("--output"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY2(run.milliseconds >= 1000, qPrintable(QString::number(run.milliseconds)));
    QByteArray format;
    const QImage picture = decoded(readFile(file), &format);
    QCOMPARE(picture.size(), rect.size());
    // One pixel in the middle is enough to tell the red cover from a picture that came too early;
    // for 800 x 600 it is (400, 300).
    QCOMPARE(QColor(picture.pixel(rect.width() / 2, rect.height() / 2)), QColor(Qt::red));
    QVERIFY(QFile::remove(file));
    // The window is shared with the tests that follow, so the red is taken off again and given a
    // moment to go.
    window.coverLater(QColor(), 0);
    QTest::qWait(100);
}

// The kind selects the setup and names the folder, so rows don't meet each other's leftovers. The
// reason is the system's or program's explanation expected somewhere in the message.
void CaptureToFileTest::failedWriteSaysWhyAndLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("missing") << QStringLiteral("The folder %1 does not exist");
    QTest::newRow("folder without write permission") << QStringLiteral("locked") << QStringLiteral("Permission denied");
    QTest::newRow("read-only file system") << QStringLiteral("readonly") << QStringLiteral("is not writable");
    QTest::newRow("full file system") << QStringLiteral("full") << QStringLiteral("No space left on device");
    // An empty reason is contained in any text, so here the start of the message alone decides.
    QTest::newRow("unknown suffix") << QStringLiteral("suffix") << QString();
    QTest::newRow("full standard output") << QStringLiteral("stdout") << QStringLiteral("No space left on device");
}

void CaptureToFileTest::failedWriteSaysWhyAndLeavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString folder = dir.filePath(kind);
    QString file = folder + QStringLiteral("/shot.png");
    // Stands in the target's place for the kinds locked, readonly and full, and has to survive the
    // failed write unchanged.
    const QByteArray old("the older picture");
    // The start of the expected message. The branches for suffix and stdout replace it, as they
    // fail with other words.
    QString message = QStringLiteral("vistrel: Cannot write %1: ").arg(file);
    if (kind == QLatin1String("missing")) {
        reason = reason.arg(folder);
    } else if (kind == QLatin1String("suffix")) {
        QVERIFY(QDir().mkpath(folder));
        file = folder + QStringLiteral("/shot.bmp");
        message = QStringLiteral("vistrel: Cannot tell the image format of %1: name the file .png, .jpg or .jpeg.").arg(file);
    } else if (kind == QLatin1String("stdout")) {
        message = QStringLiteral("vistrel: Cannot write the picture to standard output: ");
    } else if (kind == QLatin1String("locked")) {
        // Permission bits don't stop the superuser, so the write would succeed.
        if (geteuid() == 0) {
            QSKIP("the superuser writes into any folder; the read-only file system stands for it");
        }
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(file, old));
        // Done after the older picture is in place. The folder can still be listed and its file
        // read, but no entry can be created or replaced in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (!PrivateMounts::available()) {
        QSKIP("needs the superuser for a private mount namespace");
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(PrivateMounts::mountWithFile(folder, 256, QStringLiteral("shot.png"), old));
        // Noted right after mounting, so that cleanup() unmounts even if the next step fails.
        mounted = folder;
        // Comes last, since the older picture could not be stored on a read-only or full file
        // system.
        QVERIFY(kind == QLatin1String("readonly") ? PrivateMounts::makeReadOnly(folder) : PrivateMounts::fill(folder));
    }
    const QStringList before = folderEntries(folder);

    const bool toStandardOutput = kind == QLatin1String("stdout");
    // For stdout the child writes to /dev/full, a Linux device on which writing fails for lack of
    // space.
    const Run run = vistrel({QStringLiteral("--fullscreen"), QStringLiteral("--output"), toStandardOutput ? QStringLiteral("-") : file},
                            QString(),
                            toStandardOutput ? QStringLiteral("/dev/full") : QString());
    // Exactly 1 means the program itself gave up; a crash would show as -2 and a timeout as -1.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.startsWith(message), qPrintable(run.standardError));
    QVERIFY2(run.standardError.contains(reason), qPrintable(run.standardError));
    QCOMPARE(folderEntries(folder), before);
    if (before.contains(QStringLiteral("shot.png"))) {
        QVERIFY(readFile(file) == old);
    }
    // Gives the locked folder its write permission back, without which the temporary folder could
    // not be emptied at the end.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void CaptureToFileTest::waylandSessionWithoutKWinSaysWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("full screen") << QStringList{QStringLiteral("--fullscreen")};
    QTest::newRow("active window after a delay") << QStringList{QStringLiteral("--active-window"), QStringLiteral("--delay"), QStringLiteral("0.1")};
}

void CaptureToFileTest::waylandSessionWithoutKWinSaysWhatIsMissing()
{
    QFETCH(QStringList, arguments);
    // With the interface present the program could take the picture, and there would be no failure
    // to look at.
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.kde.KWin.ScreenShot2")).value()) {
        QSKIP("KWin offers its screenshot interface in this session");
    }
    // Qt on the X server, whose root holds none of a Wayland session's windows.
    const QString file = dir.filePath(QStringLiteral("black.png"));
    // The child is told that it is in a Wayland session while its Qt runs on the X server, so the
    // test doesn't need a real Wayland session.
    const Run run = vistrel(arguments + QStringList{QStringLiteral("--output"), file},
                            QString(),
                            QString(),
                            {{QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains(QLatin1String("org.kde.KWin.ScreenShot2")), qPrintable(run.standardError));
    // A refusal must not leave a picture of the empty root window behind.
    QVERIFY(!QFile::exists(file));
}

int main(int argc, char **argv)
{
    // Before any thread starts.
    PrivateMounts::enter();
    // A Linux mount namespace is inherited by threads and processes started after it was entered,
    // so the programs the tests run see the mounts too.
    QApplication app(argc, argv);
    // Holds a window, so it can be built only once the application object exists.
    CaptureToFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "capturetofiletest.moc"
