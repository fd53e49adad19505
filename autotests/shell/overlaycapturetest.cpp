// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The running program's overlay in KWin's Wayland session, used as a user
// uses it: its part on every monitor, a rectangle dragged (across monitors
// too) and a window clicked (one that draws its own title bar, an Xwayland
// one and a Qt one, on its title bar and inside), confirmed with Enter; the
// editor's Copy to Clipboard and the magnifier's colour read back by another
// program (wl-paste), also once the editor has closed. Input goes through
// KWin's fake-input protocol, the screen is read through its ScreenShot2.

#include "clipboardreader.h"
#include "kwinscreen.h"
#include "kwintestdesktop.h"
#include "patternwindow.h"
#include "picturecompare.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <memory>

namespace
{
const QString serviceName = QStringLiteral("org.kde.vistrel");
constexpr int startTimeoutMs = 15000;

// The desktop as the overlay shows it outside the choice: in grey, the veil over it.
QImage veiled(const QImage &desktop)
{
    QImage image(desktop.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(0, 0, desktop.convertToFormat(QImage::Format_Grayscale8));
    painter.fillRect(image.rect(), QColor(0, 0, 0, 160));
    return image;
}

// The pixels whose colours differ by more than one step, outside leftOut.
int differingOutside(const QImage &a, const QImage &b, const QRegion &leftOut)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const bool near = qAbs(qRed(p) - qRed(q)) <= 1 && qAbs(qGreen(p) - qGreen(q)) <= 1 && qAbs(qBlue(p) - qBlue(q)) <= 1;
            if (!near && !leftOut.contains(QPoint(x, y))) {
                ++n;
            }
        }
    }
    return n;
}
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
    // Closes the editor, throwing its picture away.
    bool closeEditor();
    std::optional<TestDesktop::Window> windowCaptioned(const QString &caption);

    KWinTestDesktop desktop;
    QProcess instance;
    QProcess gtk;
    QProcess xterm;
    PatternWindow qtWindow;
    QImage before;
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
    desktop.input().key(QStringLiteral("ctrl+shift+c"));
    QImage copied;
    (void)QTest::qWaitFor(
        [&] {
            copied = ClipboardReader::png();
            return !copied.isNull() && copied != old;
        },
        10000);
    if (copied.isNull()) {
        qWarning() << "the clipboard holds no picture after Ctrl+Shift+C in the editor";
    }
    return copied.convertToFormat(QImage::Format_RGB32);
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
    const QImage expected = veiled(before);
    QImage shown;
    int differing = -1;
    const bool painted = QTest::qWaitFor(
        [&] {
            shown = KWinScreen::workspace().convertToFormat(QImage::Format_RGB32);
            differing = shown.size() == expected.size() ? differingOutside(shown, expected, leftOut) : -1;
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
    // Relative to the monitor's top-left corner; -1 as the monitor: across the first two.
    QTest::newRow("down and right on the first monitor") << 0 << QPoint(130, 90) << QPoint(420, 310);
    QTest::newRow("up and left on the last monitor") << 9 << QPoint(420, 310) << QPoint(130, 90);
    QTest::newRow("across the first two monitors") << -1 << QPoint(-120, 100) << QPoint(150, 260);
}

void OverlayCaptureTest::rectangleIsCutPixelExact()
{
    QFETCH(int, monitor);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QVector<TestDesktop::Monitor> monitors = desktop.monitors();
    if (monitor == -1 && monitors.size() < 2) {
        QSKIP("needs two monitors: VISTREL_TEST_OUTPUTS=2");
    }
    // Across the monitors: from the first one's right edge on.
    const QPoint origin = monitor == -1 ? QPoint(monitors.at(1).geometry.left(), monitors.at(0).geometry.top())
                                        : monitors.at(std::min(monitor, int(monitors.size()) - 1)).geometry.topLeft();
    QVERIFY(openOverlay());
    desktop.input().drag(origin + from, origin + to);
    const QImage picture = confirmIntoClipboard();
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

QTEST_MAIN(OverlayCaptureTest)

#include "overlaycapturetest.moc"
