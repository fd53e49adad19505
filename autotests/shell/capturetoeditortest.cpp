// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Captures without the overlay that go straight into the editor, requested
// by a start with an option, by the tray menu and by the global shortcuts
// through the real daemon; and a delayed capture, its countdown in the tray
// and the request that calls it off. What the editor shows is read back from
// the X server.

#include "vistrelapplication.h"

#include "aboutdata.h"
#include "applicationtestmain.h"
#include "menuentry.h"
#include "modaldialoganswerer.h"
#include "patternwindow.h"
#include "picturecompare.h"
#include "plainxconnection.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "testfiles.h"
#include "trayicon.h"

#include <KActionCollection>
#include <KLocalizedString>

#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

namespace
{
// The first line of the tool tip's subtitle, above the capture shortcut.
const QString idleToolTip = QStringLiteral("Left click to start grabbing the screen");

// Cuts the subtitle at the first line break tag. A subtitle without one comes back whole, so a
// one-line text can be compared the same way.
QString firstLine(const QString &subTitle)
{
    return subTitle.section(QLatin1String("<br/>"), 0, 0);
}

// How a test row asks for its capture. It also decides what the row's arguments mean: command line
// options for Option, the name of a menu action for TrayEntry, a key combination for xdotool for
// Shortcut.
enum class Road { Option, TrayEntry, Shortcut };
// The region a row expects. Frame and Client both stand for the active window, with and without
// its decoration.
enum class Area { FullScreen, Screen, Frame, Client };

// Blocks until xdotool has exited and drops its exit code. The effect reaches the windows through
// the X server, possibly later, so callers wait for the result they need.
void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}
}
// Lets the enum travel in a QVariant, which the test table's columns need.
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Area)

class CaptureToEditorTest : public QObject
{
    Q_OBJECT

public:
    explicit CaptureToEditorTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void areaGoesStraightIntoTheEditor_data();
    void areaGoesStraightIntoTheEditor();
    void delayedCaptureCountsDownAndTakesTheLaterDesktop();
    void anotherRequestCallsTheWaitOff_data();
    void anotherRequestCallsTheWaitOff();

private:
    bool activatePatternWindow();
    QRect expectedRect(Area area);
    // The part of the editor's picture the screen shows, against the same part of expected.
    QString shownDifference(const QImage &expected);
    bool setShortcut(const QString &action, const QList<int> &keys);

    // Called directly in this process: newInstance() plays the part of a further start, and tray()
    // gives the menu and the tool tip.
    VistrelApplication *app;
    PlainXConnection x;
    PatternWindow window;
    // Made anew in init() and dropped in cleanup(), so its list of unexpected dialogs covers a
    // single row.
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

// The window has to be up before init() first activates it, and the daemon has to know the keys
// before the shortcut rows press them.
void CaptureToEditorTest::initTestCase()
{
    QVERIFY(x.isValid());
    QVERIFY(window.showAt(QPoint(300, 180)));
    // These combinations must agree with super+shift+f and super+shift+w in the rows of
    // areaGoesStraightIntoTheEditor_data().
    QVERIFY(setShortcut(QStringLiteral("capture-fullscreen"), {int(Qt::META | Qt::SHIFT | Qt::Key_F)}));
    QVERIFY(setShortcut(QStringLiteral("capture-active-window"), {int(Qt::META | Qt::SHIFT | Qt::Key_W)}));
}

void CaptureToEditorTest::cleanupTestCase()
{
    // The session's daemon keeps the keys for the next test otherwise.
    setShortcut(QStringLiteral("capture-fullscreen"), {});
    setShortcut(QStringLiteral("capture-active-window"), {});
}

// Runs before each row. The editor or menu of the row before may have had the focus, and the
// window areas are measured from whichever window is active.
void CaptureToEditorTest::init()
{
    answerer = std::make_unique<ModalDialogAnswerer>();
    QVERIFY(activatePatternWindow());
}

void CaptureToEditorTest::cleanup()
{
    if (SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>()) {
        // Registered before close(), so that the answer is ready when closing brings up the
        // question.
        answerer->expectButton(QStringLiteral("Discard"));
        editor->close();
    }
    // Polls with the event loop running. On failure the macro leaves cleanup() at once, and the
    // next init() replaces the answerer.
    QTRY_VERIFY(!ShownWindows::first<SnapshotPreview>());
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
    answerer.reset();
}

// Sets an action's global keys in the daemon itself over D-Bus; an empty list takes them away. The
// action must be in the application's collection, because its text completes the four-part id the
// daemon expects.
bool CaptureToEditorTest::setShortcut(const QString &action, const QList<int> &keys)
{
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    const QString text = app->actions()->action(action)->text();
    const QStringList id{QStringLiteral("vistrel"), action, QStringLiteral("Vistrel"), text};
    // Tells a reply from a D-Bus error. It doesn't show that the key works yet, which is why the
    // tests press it repeatedly.
    return daemon.call(QStringLiteral("setForeignShortcut"), id, QVariant::fromValue(keys)).type() == QDBusMessage::ReplyMessage;
}

bool CaptureToEditorTest::activatePatternWindow()
{
    const auto id = xcb_window_t(window.winId());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id)});
    // Asks the X server rather than relying on xdotool. The wait keeps this process's event loop
    // running, which its own window needs in order to respond.
    const bool active = QTest::qWaitFor([&] {
        return x.activeWindow() == id;
    });
    // Leaves time for repaints that follow the change of focus before the desktop is read.
    QTest::qWait(100);
    return active;
}

// Must be called before the capture is requested: afterwards the editor may be the active window,
// and Frame and Client would measure that instead.
QRect CaptureToEditorTest::expectedRect(Area area)
{
    switch (area) {
    case Area::FullScreen:
        return x.rootRect();
    case Area::Screen:
        return QGuiApplication::screenAt(QCursor::pos())->geometry();
    case Area::Frame:
    case Area::Client:
        return x.windowRect(x.activeWindow(), area == Area::Frame);
    }
    return {};
}

// Returns an empty string when the editor shows the expected picture, otherwise the reason it
// doesn't, ready for a failure message. The size is checked first, then the zoom is brought to 1,
// because the pixels can be compared one to one only there.
QString CaptureToEditorTest::shownDifference(const QImage &expected)
{
    SnapshotPreview *editor = nullptr;
    if (!QTest::qWaitFor([&] {
            // The assignment inside the condition is intended: the wait ends with editor pointing
            // at the window found.
            return (editor = ShownWindows::first<SnapshotPreview>());
        })
        || !QTest::qWaitForWindowExposed(editor)) {
        return QStringLiteral("no editor");
    }
    auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    if (canvas->sceneRect().size() != QSizeF(expected.size())) {
        return QStringLiteral("a picture of %1 x %2").arg(canvas->sceneRect().width()).arg(canvas->sceneRect().height());
    }
    // A picture with no room in the window at its pixels opens fitted to it;
    // Ctrl+0 shows it at its pixels, as captured.
    if (canvas->zoomLevel() < 1) {
        // xdotool sends the key to the window with the focus, so Ctrl+0 would land elsewhere if
        // the editor were not active yet.
        if (!QTest::qWaitForWindowActive(editor)) {
            return QStringLiteral("the editor not active");
        }
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")});
        if (!QTest::qWaitFor([canvas] {
                return canvas->zoomLevel() == 1.0;
            })) {
            return QStringLiteral("the zoom at %1 after Ctrl+0").arg(canvas->zoomLevel());
        }
    }
    // Holds the result of the latest comparison, so after a timeout the last mismatch is what gets
    // reported.
    QString difference;
    // Until the window manager has placed the editor and it has been painted.
    (void)QTest::qWaitFor([&] {
        // The part of the picture in view, clipped to the picture. An 800 x 600 viewport scrolled
        // to (100, 50) in a 1920 x 1080 picture gives (100, 50) with 800 x 600. The same rectangle
        // cuts the matching piece out of expected.
        const QRect visible = canvas->mapToScene(canvas->viewport()->rect()).boundingRect().toAlignedRect().intersected(canvas->sceneRect().toAlignedRect());
        // Worked out again on each poll, since the editor may still move while the window manager
        // places it.
        const QPoint origin = canvas->viewport()->mapToGlobal(canvas->mapFromScene(visible.topLeft()));
        difference = firstDifference(x.read(QRect(origin, visible.size())), expected.copy(visible));
        return difference.isEmpty();
    });
    return difference;
}

void CaptureToEditorTest::areaGoesStraightIntoTheEditor_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Area>("area");

    QTest::newRow("--fullscreen") << Road::Option << QStringList{QStringLiteral("--fullscreen")} << Area::FullScreen;
    QTest::newRow("--current-screen") << Road::Option << QStringList{QStringLiteral("--current-screen")} << Area::Screen;
    QTest::newRow("--active-window") << Road::Option << QStringList{QStringLiteral("--active-window")} << Area::Frame;
    QTest::newRow("--active-window --client-only") << Road::Option << QStringList{QStringLiteral("--active-window"), QStringLiteral("--client-only")}
                                                   << Area::Client;
    QTest::newRow("tray entry Capture Full Screen") << Road::TrayEntry << QStringList{QStringLiteral("capture-fullscreen")} << Area::FullScreen;
    QTest::newRow("tray entry Capture Active Window") << Road::TrayEntry << QStringList{QStringLiteral("capture-active-window")} << Area::Frame;
    // xdotool calls the Meta key super.
    QTest::newRow("shortcut for the full screen") << Road::Shortcut << QStringList{QStringLiteral("super+shift+f")} << Area::FullScreen;
    QTest::newRow("shortcut for the active window") << Road::Shortcut << QStringList{QStringLiteral("super+shift+w")} << Area::Frame;
}

void CaptureToEditorTest::areaGoesStraightIntoTheEditor()
{
    QFETCH(Road, road);
    QFETCH(QStringList, arguments);
    QFETCH(Area, area);

    // Region and pixels are taken before the request, while no editor covers the desktop or holds
    // the focus.
    const QRect rect = expectedRect(area);
    const QImage frozen = x.readStill(rect);
    QVERIFY(!frozen.isNull());

    switch (road) {
    case Road::Option:
        // The list starts with the program's name, as a real argument vector does; 0 is the exit
        // code of an accepted request.
        QCOMPARE(app->newInstance(QStringList{QStringLiteral("vistrel")} + arguments), 0);
        break;
    case Road::TrayEntry:
        QVERIFY(clickMenuEntry(app->tray()->contextMenu(), arguments.first()));
        // The menu took the focus for a moment; the window it leaves to is active again.
        break;
    case Road::Shortcut:
        // The daemon may miss a press right after the key was set.
        for (int attempt = 0; attempt < 10 && !ShownWindows::first<SnapshotPreview>(); ++attempt) {
            // Pressed again only while no editor is shown, at most ten times with up to a second
            // of waiting after each. If none ever comes, shownDifference() reports it.
            xdotool({QStringLiteral("key"), arguments.first()});
            (void)QTest::qWaitFor(
                [] {
                    return ShownWindows::first<SnapshotPreview>();
                },
                1000);
        }
        break;
    }
    const QString difference = shownDifference(frozen);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The cover is due after 400 ms and the capture after 1000 ms. A picture taken at the time of the
// request would show the pattern, one taken after the delay shows red.
void CaptureToEditorTest::delayedCaptureCountsDownAndTakesTheLaterDesktop()
{
    const QRect rect = expectedRect(Area::Client);
    // The window turns red while the capture waits.
    const auto cover = redCoverLater(rect, 400);

    QElapsedTimer clock;
    // Started before the request, so the elapsed time can't come out shorter than a delay that was
    // kept.
    clock.start();
    QCOMPARE(
        app->newInstance(
            {QStringLiteral("vistrel"), QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("--active-window"), QStringLiteral("--client-only")}),
        0);
    // newInstance() has returned while the capture still waits, so the countdown can be read here.
    // With one second left the unit is singular; the test below expects the plural for 3.
    QCOMPARE(app->tray()->toolTipTitle(), QStringLiteral("Vistrel: capturing in 1 second"));
    QCOMPARE(app->tray()->toolTipSubTitle(), QStringLiteral("Left click to cancel"));
    QTRY_VERIFY_WITH_TIMEOUT(ShownWindows::first<SnapshotPreview>(), 5000);
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(firstLine(app->tray()->toolTipSubTitle()), idleToolTip);

    QImage red(rect.size(), QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString difference = shownDifference(red);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The request string picks the branch in the test: option and click are keywords, a capture-
// prefix names a menu action, and other values are keys for xdotool.
void CaptureToEditorTest::anotherRequestCallsTheWaitOff_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("another start with an option") << QStringLiteral("option");
    QTest::newRow("a click on the tray icon") << QStringLiteral("click");
    QTest::newRow("Meta+Print") << QStringLiteral("super+Print");
    QTest::newRow("the tray entry") << QStringLiteral("capture-fullscreen");
}

void CaptureToEditorTest::anotherRequestCallsTheWaitOff()
{
    QFETCH(QString, request);
    QCOMPARE(app->newInstance({QStringLiteral("vistrel"), QStringLiteral("--delay"), QStringLiteral("3"), QStringLiteral("--fullscreen")}), 0);
    QCOMPARE(app->tray()->toolTipTitle(), QStringLiteral("Vistrel: capturing in 3 seconds"));

    if (request == QLatin1String("option")) {
        // The exit code is not looked at; the tool tip going back to its idle text is what shows
        // the wait was called off.
        app->newInstance({QStringLiteral("vistrel"), QStringLiteral("--active-window")});
    } else if (request == QLatin1String("click")) {
        app->tray()->activate(QPoint(10, 10));
    } else if (request.startsWith(QLatin1String("capture-"))) {
        QVERIFY(clickMenuEntry(app->tray()->contextMenu(), request));
    } else {
        // Checked before each press, because a press after the wait has ended could count as a new
        // request. Five tries of up to 400 ms make about 2 s, which fits into the 3 s delay.
        for (int attempt = 0; attempt < 5 && firstLine(app->tray()->toolTipSubTitle()) != idleToolTip; ++attempt) {
            xdotool({QStringLiteral("key"), request});
            (void)QTest::qWaitFor(
                [this] {
                    return firstLine(app->tray()->toolTipSubTitle()) == idleToolTip;
                },
                400);
        }
    }
    QTRY_COMPARE(firstLine(app->tray()->toolTipSubTitle()), idleToolTip);
    // Neither the waiting capture nor the one asked for comes.
    QTest::qWait(3500);
    // The 3.5 s just waited outlast the 3 s delay, so a countdown still running would have led to
    // a capture.
    QVERIFY(!ShownWindows::first<SnapshotPreview>());
    // Calling the wait off must not bring up the window tied to the tray icon either.
    QVERIFY(!app->tray()->associatedWidget()->isVisible());
}

int main(int argc, char **argv)
{
    return runInApplication<CaptureToEditorTest>(argc, argv);
}

#include "capturetoeditortest.moc"
