// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The running program's overlay in KWin's Wayland session, used as a user
// uses it: its part on every monitor, a rectangle dragged (across monitors
// too) and a window clicked (one that draws its own title bar, an Xwayland
// one and a Qt one, on its title bar and inside), confirmed with Enter; the
// editor's Copy to Clipboard, the overlay's own Ctrl+C and the magnifier's
// colour read back by another program (wl-paste), also once the editor has
// closed, and the file Ctrl+S writes; a choice pinned with Ctrl+P, above a
// window raised later; the last region captured again into a file. Input
// goes through KWin's fake-input protocol, the screen is read through its
// ScreenShot2.

#include "clipboardreader.h"
#include "grabbertestutil.h"
#include "kwinscreen.h"
#include "kwintestdesktop.h"
#include "patternwindow.h"
#include "picturecompare.h"
#include "testsettings.h"

#include <KConfig>
#include <KConfigGroup>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
const QString serviceName = QStringLiteral("org.kde.vistrel");
constexpr int startTimeoutMs = 15000;

}

class OverlayCaptureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyMonitorShowsItsPartOfTheOverlay();
    void rectangleIsCutPixelExact_data();
    void rectangleIsCutPixelExact();
    void pickedWindowIsTheWindowAsShown_data();
    void pickedWindowIsTheWindowAsShown();
    void magnifierColourGoesToTheClipboard();
    void clipboardKeepsThePictureAfterTheEditorClosed();
    // These two raise a window of the test's over the desktop.
    void pinShowsThePicture1to1AboveARaisedWindow();
    void lastRegionIntoAFileAfterTheDesktopChanged();

private:
    QRect logicalDesktop() const;
    qreal scale() const;
    QPoint devicePixel(const QPoint &logical) const;
    bool overlayShown();
    // Asks the running program for the overlay and waits until it is painted.
    bool openOverlay();
    bool waitOverlayGone();
    // Enter, then the editor's Copy to Clipboard: what another program reads there.
    QImage confirmIntoClipboard();
    // The overlay's Ctrl+C, without the editor: what another program reads there.
    QImage copyIntoClipboard();
    // The overlay's Ctrl+S, without the editor: the file written into the default folder.
    QImage saveIntoFolder();
    // The pattern window shown over @p logical's top-left corner, active.
    bool raisePatternWindowAt(const QPoint &logical);
    // Closes the editor, throwing its picture away.
    bool closeEditor();
    std::optional<TestDesktop::Window> windowCaptioned(const QString &caption);

    KWinTestDesktop desktop;
    QProcess instance;
    QProcess gtk;
    QProcess xterm;
    PatternWindow qtWindow;
    QImage before;
    // The program's default folder.
    QTemporaryDir saveFolder;
};

void OverlayCaptureTest::initTestCase()
{
    if (!TestDesktop::isWaylandSession()) {
        QSKIP("the overlay under X11 has tests of its own; this one runs in KWin's Wayland session (VISTREL_TEST_WM=kwin-wayland)");
    }
    QVERIFY(desktop.isValid());
    QVERIFY(desktop.input().isValid());
    instance.setStandardOutputFile(qEnvironmentVariable("VISTREL_TEST_SESSION") + QStringLiteral("/overlaycapturetest-vistrel.out"));
    instance.setStandardErrorFile(qEnvironmentVariable("VISTREL_TEST_SESSION") + QStringLiteral("/overlaycapturetest-vistrel.err"));
    QVERIFY(saveFolder.isValid());
    KConfig settings(TestSettings::configPath());
    settings.group("general").writeEntry("DefaultSaveLocationUrl", saveFolder.path());
    QVERIFY(settings.sync());
    instance.start(QStringLiteral(VISTREL_BINARY), {});
    QVERIFY(QTest::qWaitFor(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
        },
        startTimeoutMs));
}

void OverlayCaptureTest::cleanupTestCase()
{
    for (QProcess *process : {&instance, &gtk, &xterm}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
}

void OverlayCaptureTest::cleanup()
{
    desktop.input().key(QStringLiteral("Escape"));
    (void)waitOverlayGone();
    (void)closeEditor();
}

QRect OverlayCaptureTest::logicalDesktop() const
{
    QRect all;
    const QVector<TestDesktop::Monitor> monitors = desktop.monitors();
    for (const TestDesktop::Monitor &monitor : monitors) {
        all |= monitor.geometry;
    }
    return all;
}

qreal OverlayCaptureTest::scale() const
{
    const QVector<TestDesktop::Monitor> monitors = desktop.monitors();
    return monitors.isEmpty() ? 1.0 : qreal(monitors.first().deviceRect.width()) / monitors.first().geometry.width();
}

QPoint OverlayCaptureTest::devicePixel(const QPoint &logical) const
{
    return (QPointF(logical - logicalDesktop().topLeft()) * scale()).toPoint();
}

bool OverlayCaptureTest::overlayShown()
{
    // The instructions at the top left, light text in a dark box.
    const QImage screen = KWinScreen::workspace();
    const QRect box = QRectF(QPointF(20, 20) * scale(), QSizeF(300, 40) * scale()).toAlignedRect();
    return !screen.isNull() && lightPixels(screen, box) > 100 * scale() * scale() && darkPixels(screen, box) > box.width() * box.height() / 2;
}

bool OverlayCaptureTest::openOverlay()
{
    before = desktop.read(desktop.rect()).convertToFormat(QImage::Format_RGB32);
    if (QProcess::execute(QStringLiteral(VISTREL_BINARY), {QStringLiteral("--capture")}) != 0) {
        return false;
    }
    return QTest::qWaitFor(
        [this] {
            return overlayShown();
        },
        10000);
}

bool OverlayCaptureTest::waitOverlayGone()
{
    return QTest::qWaitFor(
        [this] {
            return !overlayShown();
        },
        5000);
}

std::optional<TestDesktop::Window> OverlayCaptureTest::windowCaptioned(const QString &caption)
{
    const QVector<TestDesktop::Window> all = desktop.windows();
    for (const TestDesktop::Window &window : all) {
        if (window.caption.contains(caption)) {
            return window;
        }
    }
    return std::nullopt;
}

QImage OverlayCaptureTest::confirmIntoClipboard()
{
    const qint64 pid = instance.processId();
    desktop.input().key(QStringLiteral("Return"));
    // The editor comes up with the keyboard once the overlay has gone. (Its
    // title bar may lie where the overlay's instructions were and look like
    // them.)
    const bool editorActive = QTest::qWaitFor(
        [&] {
            const std::optional<TestDesktop::Window> active = desktop.activeWindow();
            return active && active->pid == pid && active->caption.contains(QLatin1String("Editor"));
        },
        10000);
    if (!editorActive) {
        qWarning() << "the editor is not the active window:" << (desktop.activeWindow() ? desktop.activeWindow()->caption : QString());
        return QImage();
    }
    const QImage old = ClipboardReader::png();
    QImage copied;
    const auto copiedAfter = [&](const QString &key) {
        desktop.input().key(key);
        return QTest::qWaitFor(
            [&] {
                copied = ClipboardReader::png();
                return !copied.isNull() && copied != old;
            },
            10000);
    };
    // KWin may call a window active a moment before its keyboard reaches it.
    if (!copiedAfter(QStringLiteral("ctrl+shift+c")) && copied.isNull()) {
        qWarning() << "no picture on the clipboard after Copy to Clipboard's key; once more";
        (void)copiedAfter(QStringLiteral("ctrl+shift+c"));
    }
    return copied.convertToFormat(QImage::Format_RGB32);
}

QImage OverlayCaptureTest::copyIntoClipboard()
{
    const QImage old = ClipboardReader::png();
    desktop.input().key(QStringLiteral("ctrl+c"));
    if (!waitOverlayGone()) {
        return QImage();
    }
    QImage copied;
    (void)QTest::qWaitFor(
        [&] {
            copied = ClipboardReader::png();
            return !copied.isNull() && copied != old;
        },
        10000);
    if (copied.isNull()) {
        qWarning() << "the clipboard holds no picture after Ctrl+C in the overlay";
    }
    return copied.convertToFormat(QImage::Format_RGB32);
}

QImage OverlayCaptureTest::saveIntoFolder()
{
    const QDir folder(saveFolder.path());
    const QStringList old = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    desktop.input().key(QStringLiteral("ctrl+s"));
    if (!waitOverlayGone()) {
        return QImage();
    }
    QImage written;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList now = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
            for (const QString &name : now) {
                if (!old.contains(name)) {
                    // Written whole or not at all.
                    written = QImage(folder.filePath(name));
                }
            }
            return !written.isNull();
        },
        5000);
    return written.convertToFormat(QImage::Format_RGB32);
}

bool OverlayCaptureTest::raisePatternWindowAt(const QPoint &logical)
{
    qtWindow.setWindowTitle(QStringLiteral("pattern"));
    if (!qtWindow.isVisible() && !qtWindow.showAt(logical)) {
        return false;
    }
    return desktop.place(&qtWindow, logical) && desktop.activate(&qtWindow);
}

bool OverlayCaptureTest::closeEditor()
{
    const qint64 pid = instance.processId();
    const auto editorShown = [&] {
        const QVector<TestDesktop::Window> mine = desktop.windowsOf(pid);
        return std::any_of(mine.cbegin(), mine.cend(), [](const TestDesktop::Window &window) {
            return window.caption.contains(QLatin1String("Editor"));
        });
    };
    if (!editorShown()) {
        return true;
    }
    QDBusInterface application(serviceName, QStringLiteral("/MainApplication"), QStringLiteral("org.qtproject.Qt.QApplication"));
    application.asyncCall(QStringLiteral("closeAllWindows"));
    // The picture was never saved: the editor asks, and the answer throws it away.
    if (!QTest::qWaitFor(
            [&] {
                const std::optional<TestDesktop::Window> active = desktop.activeWindow();
                return active && active->pid == pid && active->caption.contains(QLatin1String("Save"));
            },
            5000)) {
        qWarning() << "no question about the picture; active:" << (desktop.activeWindow() ? desktop.activeWindow()->caption : QString());
        return false;
    }
    desktop.input().key(QStringLiteral("alt+d"));
    return QTest::qWaitFor(
        [&] {
            return !editorShown();
        },
        5000);
}

void OverlayCaptureTest::everyMonitorShowsItsPartOfTheOverlay()
{
    const QPoint pointer = logicalDesktop().center();
    desktop.input().movePointer(pointer);
    QVERIFY(openOverlay());
    // Grey under the veil on every monitor, but for the instructions and the
    // cross lines through the pointer.
    const qreal s = scale();
    const QPoint cross = devicePixel(pointer);
    const QRegion leftOut = QRegion(QRectF(QPointF(0, 0), QSizeF(700, 110) * s).toAlignedRect()) + QRegion(cross.x() - 4 * s, 0, 9 * s, before.height())
        + QRegion(0, cross.y() - 4 * s, before.width(), 9 * s);
    const QImage expected = GrabberTestUtil::veiled(before);
    QImage shown;
    int differing = -1;
    const bool painted = QTest::qWaitFor(
        [&] {
            shown = KWinScreen::workspace().convertToFormat(QImage::Format_RGB32);
            differing = shown.size() == expected.size() ? GrabberTestUtil::differingOutside(shown, expected, leftOut) : -1;
            return differing == 0;
        },
        5000);
    QVERIFY2(painted, qPrintable(QStringLiteral("%1 pixels differ from the veiled desktop").arg(differing)));
}

void OverlayCaptureTest::rectangleIsCutPixelExact_data()
{
    QTest::addColumn<int>("monitor");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Enter, and Copy to Clipboard in the editor; or the overlay's own key.
    QTest::addColumn<QString>("key");
    // Relative to the monitor's top-left corner; -1 as the monitor: across the first two.
    QTest::newRow("down and right on the first monitor") << 0 << QPoint(130, 90) << QPoint(420, 310) << QStringLiteral("Return");
    QTest::newRow("up and left on the last monitor") << 9 << QPoint(420, 310) << QPoint(130, 90) << QStringLiteral("Return");
    QTest::newRow("across the first two monitors") << -1 << QPoint(-120, 100) << QPoint(150, 260) << QStringLiteral("Return");
    QTest::newRow("Ctrl+C on the first monitor") << 0 << QPoint(170, 120) << QPoint(391, 287) << QStringLiteral("ctrl+c");
    QTest::newRow("Ctrl+C across the first two monitors") << -1 << QPoint(-90, 140) << QPoint(133, 301) << QStringLiteral("ctrl+c");
    QTest::newRow("Ctrl+S on the last monitor") << 9 << QPoint(150, 110) << QPoint(377, 263) << QStringLiteral("ctrl+s");
}

void OverlayCaptureTest::rectangleIsCutPixelExact()
{
    QFETCH(int, monitor);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, key);
    const QVector<TestDesktop::Monitor> monitors = desktop.monitors();
    if (monitor == -1 && monitors.size() < 2) {
        QSKIP("needs two monitors: VISTREL_TEST_OUTPUTS=2");
    }
    // Across the monitors: from the first one's right edge on.
    const QPoint origin = monitor == -1 ? QPoint(monitors.at(1).geometry.left(), monitors.at(0).geometry.top())
                                        : monitors.at(std::min(monitor, int(monitors.size()) - 1)).geometry.topLeft();
    // The session's desktop is black, where a picture cut from the wrong
    // place would pass: the overlay's own keys take the pattern window.
    if (key != QLatin1String("Return")) {
        QVERIFY(raisePatternWindowAt(origin + from - QPoint(40, 40)));
    }
    QVERIFY(openOverlay());
    desktop.input().drag(origin + from, origin + to);
    const QImage picture = key == QLatin1String("ctrl+s") ? saveIntoFolder() : key == QLatin1String("ctrl+c") ? copyIntoClipboard() : confirmIntoClipboard();
    QVERIFY(!picture.isNull());
    const QRect expected = QRect(devicePixel(origin + from), devicePixel(origin + to)).normalized();
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(firstDifference(picture, before.copy(expected)), QString());
}

void OverlayCaptureTest::pickedWindowIsTheWindowAsShown_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("onTitleBar");
    QTest::addColumn<bool>("withFrame");
    // GTK's header bar is its own: the window has no frame of KWin's, and
    // neither part of it takes its shadow.
    QTest::newRow("GTK window by its header bar") << QStringLiteral("Application Class") << true << false;
    QTest::newRow("GTK window inside") << QStringLiteral("Application Class") << false << false;
    QTest::newRow("Xwayland xterm by its title bar") << QStringLiteral("xterm") << true << true;
    QTest::newRow("Xwayland xterm inside") << QStringLiteral("xterm") << false << false;
    QTest::newRow("Qt window by its title bar") << QStringLiteral("pattern") << true << true;
    QTest::newRow("Qt window inside") << QStringLiteral("pattern") << false << false;
}

void OverlayCaptureTest::pickedWindowIsTheWindowAsShown()
{
    QFETCH(QString, caption);
    QFETCH(bool, onTitleBar);
    QFETCH(bool, withFrame);
    if (gtk.state() == QProcess::NotRunning) {
        QProcessEnvironment gtkEnvironment = QProcessEnvironment::systemEnvironment();
        gtkEnvironment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
        gtk.setProcessEnvironment(gtkEnvironment);
        gtk.start(QStringLiteral("gtk3-demo"), {});
        xterm.start(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("xterm"), QStringLiteral("-geometry"), QStringLiteral("50x12")});
        qtWindow.setWindowTitle(QStringLiteral("pattern"));
        QVERIFY(qtWindow.showAt(QPoint(0, 0)));
        QVERIFY(QTest::qWaitFor(
            [this] {
                return windowCaptioned(QStringLiteral("Application Class")) && windowCaptioned(QStringLiteral("xterm"))
                    && windowCaptioned(QStringLiteral("pattern"));
            },
            startTimeoutMs));
        // Side by side, none over another, and none under the overlay's
        // instructions, which the test tells the overlay by.
        const QRect first = desktop.monitors().first().geometry;
        QVERIFY(desktop.place(windowCaptioned(QStringLiteral("Application Class"))->id, first.topLeft() + QPoint(40, 160)));
        QVERIFY(desktop.place(windowCaptioned(QStringLiteral("pattern"))->id, first.topLeft() + QPoint(1000, 40)));
        QVERIFY(desktop.place(windowCaptioned(QStringLiteral("xterm"))->id, first.topLeft() + QPoint(1000, 560)));
    }
    const std::optional<TestDesktop::Window> window = windowCaptioned(caption);
    QVERIFY(window);
    QVERIFY(desktop.activate(window->id));
    QRect expected = withFrame ? window->frame : window->client;
    if (!withFrame && window->client == window->frame && caption == QLatin1String("xterm")) {
        // KWin's scripts give an X11 window's frame as its buffer: its client
        // area lies within KWin's decoration as the Qt window's does.
        const std::optional<TestDesktop::Window> decorated = windowCaptioned(QStringLiteral("pattern"));
        QVERIFY(decorated);
        expected = window->frame.marginsRemoved(QMargins(decorated->client.left() - decorated->frame.left(),
                                                         decorated->client.top() - decorated->frame.top(),
                                                         decorated->frame.right() - decorated->client.right(),
                                                         decorated->frame.bottom() - decorated->client.bottom()));
    }
    // In logical coordinates, where the pointer goes: on the title bar, or
    // well inside the client area.
    const QRectF frame(window->frame);
    const qreal s = scale();
    const QPointF onFrame(frame.left() / s + 60, frame.top() / s + 8);
    const QPointF inside = QRectF(QRectF(window->client).topLeft() / s, QRectF(window->client).size() / s).center();
    const QPoint at = (onTitleBar ? onFrame : inside).toPoint() + logicalDesktop().topLeft();
    QVERIFY(openOverlay());
    desktop.input().movePointer(at + QPoint(3, 3));
    desktop.input().click(at);
    const QImage picture = confirmIntoClipboard();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), expected.size());
    if (!withFrame && caption == QLatin1String("xterm")) {
        // KWin draws a window chosen inside alone, as it is then: xterm has
        // drawn its cursor hollow since the overlay took the keyboard.
        QSKIP("the size is right; xterm's cursor differs from the frozen picture");
    }
    QCOMPARE(firstDifference(picture, before.copy(expected)), QString());
}

void OverlayCaptureTest::magnifierColourGoesToTheClipboard()
{
    const QRect first = desktop.monitors().first().geometry;
    const QPoint from = first.topLeft() + QPoint(300, 300);
    const QPoint to = first.topLeft() + QPoint(520, 410);
    QVERIFY(openOverlay());
    // The magnifier shows while a rectangle is dragged; Ctrl+C takes the
    // colour of the pixel under the pointer, with no window of the program
    // holding the keyboard.
    desktop.input().movePointer(from);
    desktop.input().pressButton(1);
    desktop.input().movePointer((from + to) / 2);
    desktop.input().movePointer(to);
    QTest::qWait(100);
    desktop.input().key(QStringLiteral("ctrl+c"));
    desktop.input().releaseButton(1);
    const QString expected = QColor(before.pixel(devicePixel(to))).name();
    QString copied;
    QVERIFY(QTest::qWaitFor(
        [&] {
            copied = ClipboardReader::text();
            return copied == expected;
        },
        10000));
    QCOMPARE(copied, expected);
}

void OverlayCaptureTest::clipboardKeepsThePictureAfterTheEditorClosed()
{
    const QRect first = desktop.monitors().first().geometry;
    QVERIFY(openOverlay());
    desktop.input().drag(first.topLeft() + QPoint(200, 150), first.topLeft() + QPoint(333, 244));
    const QImage picture = confirmIntoClipboard();
    QVERIFY(!picture.isNull());
    QVERIFY(closeEditor());
    // The program serves the picture it put there while another reads it.
    QCOMPARE(ClipboardReader::png().convertToFormat(QImage::Format_RGB32), picture);
}

void OverlayCaptureTest::pinShowsThePicture1to1AboveARaisedWindow()
{
    const QRect first = desktop.monitors().first().geometry;
    QVERIFY(openOverlay());
    desktop.input().drag(first.topLeft() + QPoint(240, 180), first.topLeft() + QPoint(437, 305));
    const QRect chosen = QRect(devicePixel(first.topLeft() + QPoint(240, 180)), devicePixel(first.topLeft() + QPoint(437, 305))).normalized();
    desktop.input().key(QStringLiteral("ctrl+p"));
    QVERIFY(waitOverlayGone());
    // KWin places the pin: found by its title among the program's windows.
    std::optional<TestDesktop::Window> pin;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QVector<TestDesktop::Window> mine = desktop.windowsOf(instance.processId());
            const auto found = std::find_if(mine.cbegin(), mine.cend(), [](const TestDesktop::Window &window) {
                return window.caption.startsWith(QLatin1String("Pinned Picture"));
            });
            pin = found == mine.cend() ? std::nullopt : std::optional<TestDesktop::Window>(*found);
            return pin.has_value();
        },
        5000));
    QCOMPARE(pin->client.size(), chosen.size());
    const QImage expected = before.copy(chosen);
    const auto shownDifference = [&] {
        QString difference;
        (void)QTest::qWaitFor(
            [&] {
                difference = firstDifference(desktop.read(pin->client), expected);
                return difference.isEmpty();
            },
            3000);
        return difference;
    };
    QCOMPARE(shownDifference(), QString());

    // A window of the test over the pin, activated after it.
    const QPoint pinLogical = (QPointF(pin->client.topLeft()) / scale()).toPoint() + logicalDesktop().topLeft();
    QVERIFY(raisePatternWindowAt(pinLogical - QPoint(30, 30)));
    QTest::qWait(300);
    QCOMPARE(shownDifference(), QString());

    // A double click closes it, though a press there starts the compositor's move.
    const QPoint inPin = pinLogical + (QPointF(pin->client.size().width(), pin->client.size().height()) / (2 * scale())).toPoint();
    desktop.input().click(inPin);
    desktop.input().click(inPin);
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QVector<TestDesktop::Window> mine = desktop.windowsOf(instance.processId());
            return std::none_of(mine.cbegin(), mine.cend(), [](const TestDesktop::Window &window) {
                return window.caption.startsWith(QLatin1String("Pinned Picture"));
            });
        },
        5000));
}

void OverlayCaptureTest::lastRegionIntoAFileAfterTheDesktopChanged()
{
    const QRect first = desktop.monitors().first().geometry;
    const QPoint from = first.topLeft() + QPoint(520, 330);
    const QPoint to = first.topLeft() + QPoint(811, 517);
    QVERIFY(openOverlay());
    desktop.input().drag(from, to);
    QVERIFY(!copyIntoClipboard().isNull());
    const QRect chosen = QRect(devicePixel(from), devicePixel(to)).normalized();

    // The pattern window over part of the region now.
    QVERIFY(raisePatternWindowAt(from + QPoint(60, 40)));
    QTest::qWait(300);
    const QImage now = desktop.read(chosen).convertToFormat(QImage::Format_RGB32);
    QVERIFY(firstDifference(now, before.copy(chosen)) != QString());

    const QString file = QDir::temp().filePath(QStringLiteral("overlaycapturetest-last-region.png"));
    QFile::remove(file);
    QCOMPARE(QProcess::execute(QStringLiteral(VISTREL_BINARY), {QStringLiteral("--last-region"), QStringLiteral("--output"), file}), 0);
    const QImage written = QImage(file).convertToFormat(QImage::Format_RGB32);
    QFile::remove(file);
    QCOMPARE(written.size(), chosen.size());
    QCOMPARE(firstDifference(written, now), QString());
}

QTEST_MAIN(OverlayCaptureTest)

#include "overlaycapturetest.moc"
