// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The real program with --output: each area's picture against the desktop
// read from the X server just before, at device pixel ratios 1 and 2 and on
// every monitor; and what a failed write says and leaves behind.
//
// Runs in the test session and on two monitors (scripts/grabber-xserver.sh
// two-monitors), where no instance, tray or shortcut daemon runs.

#include "patternwindow.h"
#include "picturecompare.h"
#include "plainxconnection.h"
#include "privatemounts.h"
#include "testfiles.h"

#include <QApplication>
#include <QBuffer>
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
// Limit for one run of the program, its start and any --delay included; the longest delay used
// here is 1 second.
constexpr int runTimeoutMs = 20000;

// What one run of the program left. An exitCode of -1 means that it did not finish in time, -2
// that it crashed; standardError holds a single message, not the whole stream.
struct Run {
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;
    qint64 milliseconds = 0;
};

// The format is detected from the bytes, not from a file name, so a wrong encoding behind a right
// suffix is noticed. Bytes that cannot be decoded give a null image.
QImage decoded(const QByteArray &bytes, QByteArray *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format has to be asked for before read(); afterwards the reader no longer reports it.
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

enum class Area { FullScreen, Screen, Frame, Client };
}
// The data table stores the enum as a metatype; the macro has to stand outside the anonymous
// namespace.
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

private:
    // An empty scaleFactor leaves the inherited environment as it is. With a standardOutputFile
    // the output goes there, and Run::standardOutput stays empty.
    Run vistrel(const QStringList &arguments, const QString &scaleFactor = QString(), const QString &standardOutputFile = QString());
    bool activatePatternWindow();
    QRect expectedRect(Area area, int screenIndex);

    PlainXConnection x;
    // Shared by all tests and removed with its contents at the end. The picture test compares the
    // complete listing of this folder, so a file left here by an earlier test would make it fail.
    QTemporaryDir dir;
    PatternWindow window;
    // Folder that carries a mounted file system, empty when there is none.
    QString mounted;
};

void CaptureToFileTest::initTestCase()
{
    QVERIFY(x.isValid());
    QVERIFY(dir.isValid());
    // Across the two monitors where there are two.
    const QRect desktop = x.rootRect();
    // Starts 300 pixels left of the middle: on a desktop 3840 wide that is 1620, so with two
    // monitors of 1920 a window wider than 300 reaches over the border.
    QVERIFY(window.showAt(QPoint(desktop.width() / 2 - 300, 150)));
    QVERIFY(activatePatternWindow());
}

// Runs even when a check ended the test early, so no mount stays behind for the next row or for
// the removal of the temporary folder.
void CaptureToFileTest::cleanup()
{
    if (!mounted.isEmpty()) {
        PrivateMounts::unmount(mounted);
        mounted.clear();
    }
}

// Starts the program, waits for its end and gathers the result. It judges nothing itself; the
// tests check the exit code and the message.
Run CaptureToFileTest::vistrel(const QStringList &arguments, const QString &scaleFactor, const QString &standardOutputFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!scaleFactor.isEmpty()) {
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
    }
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty()) {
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
        // The second wait collects the killed process before the QProcess is destroyed. The early
        // return keeps exitCode at -1, which no test accepts.
        process.kill();
        process.waitForFinished();
        run.standardError = QStringLiteral("did not finish");
        return run;
    }
    // Includes the start of the program, so it serves as a lower bound for a delay and not as a
    // measure of it.
    run.milliseconds = clock.elapsed();
    // After a crash exitCode() has no meaning, so -2 stands in and cannot be mistaken for the 1 of
    // a reported failure.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardOutput = process.readAllStandardOutput();
    // The program's own message; Qt may have warned before it.
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // If several lines carry the prefix, the last one wins; lines without it are dropped.
        if (line.startsWith(QLatin1String("vistrel: "))) {
            run.standardError = line;
        }
    }
    return run;
}

bool CaptureToFileTest::activatePatternWindow()
{
    const auto id = xcb_window_t(window.winId());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id)});
    // The window manager's frame is the active window's top-level.
    const bool active = QTest::qWaitFor([&] {
        return x.activeWindow() == id;
    });
    // Time for repaints that follow the activation, so that the desktop is at rest when a test
    // reads it.
    QTest::qWait(100);
    return active;
}

// Frame and Client ask for the window active at the time of the call, so activatePatternWindow()
// has to come first. Only Screen looks at screenIndex; the other areas pass 0.
QRect CaptureToFileTest::expectedRect(Area area, int screenIndex)
{
    switch (area) {
    case Area::FullScreen:
        return x.rootRect();
    case Area::Screen:
        // This process runs at ratio 1: Qt's screens are the device's.
        return QGuiApplication::screens().at(screenIndex)->geometry();
    case Area::Frame:
    case Area::Client:
        return x.windowRect(x.activeWindow(), area == Area::Frame);
    }
    return {};
}

void CaptureToFileTest::pictureIsTheDesktopAsItWas_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Area>("area");
    QTest::addColumn<int>("screenIndex");
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<bool>("standardOutput");

    // The number of rows depends on the session: four fixed ones and one for each monitor, at both
    // ratios. One monitor gives 10 rows, two give 12.
    const int screens = QGuiApplication::screens().size();
    for (const QString &scale : {QStringLiteral("1"), QStringLiteral("2")}) {
        // Returns a pointer because a lambda with a deduced return type would try to copy the row,
        // and the values have to be streamed into the row that the table keeps.
        const auto row = [&](const QString &name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1 at ratio %2").arg(name, scale)));
        };
        *row(QStringLiteral("full screen")) << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen << 0 << scale << false;
        *row(QStringLiteral("full screen on standard output")) << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen << 0 << scale << true;
        for (int screen = 0; screen < screens; ++screen) {
            *row(QStringLiteral("monitor %1 under the pointer").arg(screen + 1))
                << QStringList{QStringLiteral("--current-screen")} << Area::Screen << screen << scale << false;
        }
        *row(QStringLiteral("active window with its frame")) << QStringList{QStringLiteral("--active-window")} << Area::Frame << 0 << scale << false;
        *row(QStringLiteral("active window without its frame"))
            << QStringList{QStringLiteral("--active-window"), QStringLiteral("--client-only")} << Area::Client << 0 << scale << false;
    }
}

void CaptureToFileTest::pictureIsTheDesktopAsItWas()
{
    QFETCH(QStringList, arguments);
    QFETCH(Area, area);
    QFETCH(int, screenIndex);
    QFETCH(QString, scaleFactor);
    QFETCH(bool, standardOutput);

    // The program takes --current-screen from the pointer, so the pointer has to be on the wanted
    // monitor before the start. For the other areas this is simply the first monitor.
    const QPoint pointer = QGuiApplication::screens().at(screenIndex)->geometry().center();
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
    QVERIFY(activatePatternWindow());
    const QRect rect = expectedRect(area, screenIndex);
    QVERIFY(rect.isValid());
    // Read before the program runs. The scale factor plays no part here, so at ratio 2 the program
    // has to deliver the same device pixels as at ratio 1.
    const QImage frozen = x.read(rect);
    QVERIFY(!frozen.isNull());

    const QString file = dir.filePath(QStringLiteral("shot.png"));
    // Rows share the file name; without the removal a run that wrote nothing could pass with the
    // picture of the row before.
    QFile::remove(file);
    const Run run = vistrel(arguments + QStringList{QStringLiteral("--output"), standardOutput ? QStringLiteral("-") : file}, scaleFactor);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QByteArray format;
    const QImage picture = decoded(standardOutput ? run.standardOutput : readFile(file), &format);
    QCOMPARE(format, QByteArray("png"));
    const QString difference = firstDifference(picture, frozen);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The full listing also catches temporary files left beside the picture, and with standard
    // output nothing at all may appear in the folder.
    QCOMPARE(folderEntries(dir.path()), standardOutput ? QStringList() : QStringList{QStringLiteral("shot.png")});
}

void CaptureToFileTest::jpegIsTheDesktopAtQuality100()
{
    QVERIFY(activatePatternWindow());
    const QRect rect = expectedRect(Area::Client, 0);
    const QImage frozen = x.read(rect);
    QBuffer reference;
    reference.open(QIODevice::WriteOnly);
    // Reference encoded in this process with Qt's own writer. The comparison below is byte for
    // byte, so another quality, other pixels or added metadata would fail it.
    QImageWriter writer(&reference, "jpeg");
    writer.setQuality(100);
    QVERIFY(writer.write(frozen));

    // The suffix is in upper case on purpose: it has to select JPEG just as .jpg does.
    const QString file = dir.filePath(QStringLiteral("shot.JPG"));
    const Run run = vistrel({QStringLiteral("--active-window"), QStringLiteral("--client-only"), QStringLiteral("--output"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(readFile(file) == reference.data());
    QVERIFY(QFile::remove(file));
}

void CaptureToFileTest::delayedCaptureShowsTheDesktopAfterTheDelay()
{
    QVERIFY(activatePatternWindow());
    // Taken before the run, because both the cover and the expected size depend on it. The cover
    // is due after 400 ms, well within the delay of 1 second.
    const QRect rect = expectedRect(Area::Client, 0);
    // The window turns red while the program waits.
    const auto cover = redCoverLater(rect, 400);

    const QString file = dir.filePath(QStringLiteral("late.png"));
    const Run run = vistrel(
        {QStringLiteral("--active-window"), QStringLiteral("--client-only"), QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("--output"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY2(run.milliseconds >= 1000, qPrintable(QString::number(run.milliseconds)));
    QByteArray format;
    const QImage picture = decoded(readFile(file), &format);
    // Checked before the pixel below is read, which makes sure that the middle lies inside the
    // picture.
    QCOMPARE(picture.size(), rect.size());
    // One pixel is enough to tell the cover from the pattern in time. PNG loses nothing, so the
    // colour has to match exactly.
    QCOMPARE(QColor(picture.pixel(rect.width() / 2, rect.height() / 2)), QColor(Qt::red));
    QVERIFY(QFile::remove(file));
}

// kind selects the preparation in the test and names the folder it uses. The reason is looked for
// anywhere in the message; a %1 in it is filled in by the test.
void CaptureToFileTest::failedWriteSaysWhyAndLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("missing") << QStringLiteral("The folder %1 does not exist");
    QTest::newRow("folder without write permission") << QStringLiteral("locked") << QStringLiteral("Permission denied");
    QTest::newRow("read-only file system") << QStringLiteral("readonly") << QStringLiteral("is not writable");
    QTest::newRow("full file system") << QStringLiteral("full") << QStringLiteral("No space left on device");
    QTest::newRow("unknown suffix") << QStringLiteral("suffix") << QString();
    QTest::newRow("full standard output") << QStringLiteral("stdout") << QStringLiteral("No space left on device");
}

void CaptureToFileTest::failedWriteSaysWhyAndLeavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString folder = dir.filePath(kind);
    QString file = folder + QStringLiteral("/shot.png");
    const QByteArray old("the older picture");
    // The start of the message that most kinds share. The suffix and stdout branches replace it,
    // since their messages are worded differently.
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
        if (geteuid() == 0) {
            QSKIP("the superuser writes into any folder; the read-only file system stands for it");
        }
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(file, old));
        // Without write permission on the folder no entry can be created, renamed or removed in
        // it, though shot.png itself stays writable.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (!PrivateMounts::available()) {
        QSKIP("needs the superuser for a private mount namespace");
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(PrivateMounts::mountWithFile(folder, 256, QStringLiteral("shot.png"), old));
        // Noted right after the mount and before the next check, so that cleanup() unmounts even
        // if that check fails.
        mounted = folder;
        // The old picture is already in place by now; afterwards the file system would take no new
        // file.
        QVERIFY(kind == QLatin1String("readonly") ? PrivateMounts::makeReadOnly(folder) : PrivateMounts::fill(folder));
    }
    // Taken after all preparation, so any difference later comes from the program, such as a
    // half-written or temporary file.
    const QStringList before = folderEntries(folder);

    const bool toStandardOutput = kind == QLatin1String("stdout");
    // On Linux, /dev/full refuses each write with "No space left on device", which gives a full
    // standard output without any mount.
    const Run run = vistrel({QStringLiteral("--fullscreen"), QStringLiteral("--output"), toStandardOutput ? QStringLiteral("-") : file},
                            QString(),
                            toStandardOutput ? QStringLiteral("/dev/full") : QString());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.startsWith(message), qPrintable(run.standardError));
    QVERIFY2(run.standardError.contains(reason), qPrintable(run.standardError));
    QCOMPARE(folderEntries(folder), before);
    // A failed write must not cost the user the older picture: its bytes have to be the same as
    // before.
    if (before.contains(QStringLiteral("shot.png"))) {
        QVERIFY(readFile(file) == old);
    }
    // Gives the locked folder its write permission back, since the temporary folder could not be
    // emptied otherwise. For the other kinds the result does not matter and is not checked.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int main(int argc, char **argv)
{
    // Before any thread starts.
    PrivateMounts::enter();
    // Built after the private mounts, because it may start threads, and before the test object,
    // whose window needs it.
    QApplication app(argc, argv);
    CaptureToFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "capturetofiletest.moc"
