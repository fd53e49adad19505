// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The real program in the test session: single instance, the capture roads
// (--capture, Meta+Print, the tray item, the options of captures without the
// overlay), Esc, the stored shortcut and the one in force, a key held by
// another program, the countdown of a delayed capture (also on a tray of the
// older XEmbed kind), Quit from the tray and over D-Bus, and the answers a
// second start gets while the program asks the user something. In KWin's
// Wayland session the cases without the overlay run, with the windows as KWin
// has them.

#include "grabbertestutil.h"
#include "kwinscreen.h"
#include "kwintestdesktop.h"
#include "notificationlog.h"
#include "patternwindow.h"
#include "picturecompare.h"
#include "plainxconnection.h"
#include "testdesktop.h"
#include "traytooltip.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <xcb/xcb.h>

namespace
{
// Holding this bus name counts as "the program is running": waitRegistered() polls for it to
// appear, stop() and cleanup() for it to go, and initTestCase() refuses to begin while it is
// taken. D-Bus calls to the program's own objects are addressed to it as well.
const QString serviceName = QStringLiteral("org.kde.vistrel");
// Upper limit for the slow waits around a start: the bus name, the end of a second start, the tray
// item and the docked icon. These waits return as soon as their condition holds, so a large value
// costs time only when something fails.
constexpr int startTimeoutMs = 15000;
// The shortcut daemon names an action by four strings: component, action, and the two texts shown
// to the user for them. Calls such as shortcut and setForeignShortcut take the whole list, while
// unregister takes just the first two, hence the at(0) and at(1) further down.
const QStringList captureActionId{QStringLiteral("vistrel"), QStringLiteral("capture"), QStringLiteral("Vistrel"), QStringLiteral("Capture desktop")};

// One entry of the tray menu as read over DBusMenu. An id of 0 belongs to the root of a menu and
// so doubles as "no such entry": trayMenuEntry() returns a default MenuEntry when nothing matches.
struct MenuEntry {
    int id = 0;
    QString type;
    QString label;
    bool submenu = false;
    bool enabled = true;
    // As DBusMenu gives it: "Super+Print".
    QString shortcut;
    // A PNG.
    QByteArray icon;
};

// Takes the layout part of a GetLayout reply, a structure of id, properties and an array of
// children, and returns the children of that one level. Grandchildren are not read; a submenu
// needs a GetLayout call of its own with the id found here.
QList<MenuEntry> readMenuChildren(const QDBusArgument &layout)
{
    QList<MenuEntry> entries;
    int id;
    QVariantMap properties;
    // QDBusArgument is read as a stream, so the begin and end calls must follow the nesting of the
    // signature exactly. The id and the properties of the parent are of no interest but have to be
    // taken out before the array of children can be reached.
    layout.beginStructure();
    layout >> id >> properties;
    layout.beginArray();
    while (!layout.atEnd()) {
        // Each child travels inside a variant, because a D-Bus signature cannot refer to itself.
        // It is therefore unwrapped twice: first the variant, then the structure it holds as a
        // QDBusArgument with a reading position of its own.
        QDBusVariant child;
        layout >> child;
        const QDBusArgument childLayout = child.variant().value<QDBusArgument>();
        MenuEntry entry;
        QVariantMap childProperties;
        childLayout.beginStructure();
        childLayout >> entry.id >> childProperties;
        childLayout.endStructure();
        entry.type = childProperties.value(QStringLiteral("type")).toString();
        entry.label = childProperties.value(QStringLiteral("label")).toString();
        entry.submenu = childProperties.value(QStringLiteral("children-display")).toString() == QLatin1String("submenu");
        // DBusMenu leaves out a property that has its default value, so a missing "enabled" has to
        // be read as true. With a plain toBool() on the missing value, ordinary entries would look
        // disabled.
        entry.enabled = childProperties.value(QStringLiteral("enabled"), true).toBool();
        entry.icon = childProperties.value(QStringLiteral("icon-data")).toByteArray();
        // A shortcut is a list of key sequences, each a list of key names. The first is taken and
        // joined: [["Control", "O"]] becomes "Control+O". An entry without the property, or with
        // an empty list, keeps an empty string.
        if (childProperties.contains(QStringLiteral("shortcut"))) {
            QList<QStringList> keys;
            childProperties.value(QStringLiteral("shortcut")).value<QDBusArgument>() >> keys;
            entry.shortcut = keys.value(0).join(QLatin1Char('+'));
        }
        entries << entry;
    }
    layout.endArray();
    layout.endStructure();
    return entries;
}

// Where the picture shows the part, pixel for pixel; (-1, -1) when nowhere.
QPoint locate(const QImage &picture, const QImage &part)
{
    // Both loops stop where the part would stick out: in a picture 100 pixels wide a part 30 wide
    // is tried at x from 0 to 70. A null picture, or one smaller than the part, never enters them
    // and gives (-1, -1). The part itself must have at least one pixel. The search goes row by
    // row, so of several matches the topmost is returned.
    for (int y = 0; y + part.height() <= picture.height(); ++y) {
        for (int x = 0; x + part.width() <= picture.width(); ++x) {
            // Comparing one pixel first keeps the copy and the full comparison for the few places
            // that can match. QImage's comparison also looks at the format, so picture and part
            // have to share one; grabWindowNamed() converts its X11 grabs to RGB32.
            if (picture.pixel(x, y) == part.pixel(0, 0) && picture.copy(x, y, part.width(), part.height()) == part) {
                return QPoint(x, y);
            }
        }
    }
    return QPoint(-1, -1);
}

// False for a null picture, which is what grabWindowNamed() returns while the window is not there.
// The polling waits rely on that: they go on trying instead of failing on the first look.
bool contains(const QImage &picture, const QImage &part)
{
    return locate(picture, part) != QPoint(-1, -1);
}

// The line of the tool tip's subtitle that tells the capture shortcut.
QString shortcutLine(const QString &subTitle)
{
    // Everything after the first "<br/>" is returned, so "Left click<br/>Capture shortcut:
    // Meta+Print" gives "Capture shortcut: Meta+Print". A subtitle of a single line gives an empty
    // string.
    return subTitle.section(QLatin1String("<br/>"), 1);
}

// A program of another vendor holding Meta+Print, as a screenshot tool of the
// desktop does, registered with the shortcut daemon as any program registers.
const QStringList competitorActionId{QStringLiteral("othershooter"),
                                     QStringLiteral("take-picture"),
                                     QStringLiteral("Other Screenshot Tool"),
                                     QStringLiteral("Take a Picture")};
// Qt packs modifiers and key into one integer, and the daemon's lists hold one such integer per
// shortcut. The value serves to give the key to the other program as well as to give it back to
// Vistrel.
constexpr int metaPrint = int(Qt::META | Qt::Key_Print);

// QDBusInterface cannot be copied. Returning a temporary builds the object directly in the
// caller's variable, so this has to stay a single return of a newly made object.
QDBusInterface shortcutDaemon()
{
    return QDBusInterface(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
}

// The daemon's flags of setShortcut: the action is there, its keys as given.
constexpr uint presentAsGiven = 0x2 | 0x4;

// A missing file and an empty one both give an empty array. A QTRY_COMPARE can thus call it
// repeatedly until another process has written the file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes labels comparable in plain ASCII: the mnemonic marks go and the single ellipsis character
// becomes three dots, so "_Open…" is compared as "Open...". The label is taken by value because it
// is changed in place.
QString plainLabel(QString label)
{
    // DBusMenu marks the mnemonic with an underscore.
    return label.remove(QLatin1Char('_')).replace(QChar(0x2026), QStringLiteral("..."));
}
}

/// One instance of the program under test, ended by its id.
class VistrelProcess
{
public:
    explicit VistrelProcess(const QString &logDir)
        : logDir(logDir)
    {
    }

    ~VistrelProcess()
    {
        // A failed QVERIFY returns from the test function at once. Stopping here makes sure the
        // program is ended on that way out too, before the next test starts one of its own.
        stop();
    }

    // Returns without waiting. Callers follow with waitRegistered() for a program that stays, or
    // with waitForFinished() for one that hands over its request and ends. Output is appended, so
    // the processes of a whole run share one log; a test that wants to read the messages of a
    // single process passes a separate file.
    void start(const QStringList &arguments = {}, const QString &standardErrorFile = QString())
    {
        process.setStandardOutputFile(logDir + QStringLiteral("/vistrel.out"), QIODevice::Append);
        process.setStandardErrorFile(standardErrorFile.isEmpty() ? logDir + QStringLiteral("/vistrel.err") : standardErrorFile, QIODevice::Append);
        process.start(QStringLiteral(VISTREL_BINARY), arguments);
    }

    // Asks whether the name is taken, not by whom. The answer therefore tells something about this
    // process only when the name was free before start(), which initTestCase() checks and stop()
    // restores. The wait goes on handling events, so windows of the test itself are still painted
    // meanwhile.
    bool waitRegistered()
    {
        return QTest::qWaitFor(
            [] {
                return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
            },
            startTimeoutMs);
    }

    void stop()
    {
        // This return matters for a second start that has already ended: the first instance still
        // holds the bus name then, and going on to the wait below would lose its full five seconds
        // for nothing.
        if (process.state() == QProcess::NotRunning) {
            return;
        }
        // Termination is requested first, which gives the program the chance to leave in order,
        // and forced after five seconds. The worst case is about fifteen seconds: five for the
        // request, five after the kill and five for the name.
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        (void)QTest::qWaitFor(
            [] {
                // The bus gives the name free when it notices the closed connection, which may be
                // a little after the process has ended. If the next start came before that, the
                // name would still look taken and waitRegistered() could succeed too early.
                return !QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
            },
            5000);
    }

    // Public because the tests look at the state, the process id and the exit code directly. The
    // id is also what windows are searched by.
    QProcess process;

private:
    QString logDir;
};

// QTest runs the slots in the order they are declared, each normally with an instance of the
// program of its own. The X connection, the desktop helpers and the log folder are shared by the
// whole run, and so are the session's shortcut daemon and tray. A test that changes the keys
// stored in the daemon therefore has to put Meta+Print back at its end.
class ApplicationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void firstStartWithCaptureShowsOverlay();
    void firstStartWithCaptureComesUpInTheTray();
    void secondStartWithoutOptionsChangesNothing();
    void secondStartWithCaptureShowsOverlay();
    void escapeEndsCaptureAndNextRequestWorks();
    void metaPrintShowsOverlay();
    void trayActivationShowsOverlay();
    void trayMenuHoldsTheEntries();
    void storedShortcutWins();
    void quitAsksAndEnds();
    void secondStartWithAnAreaOpensTheEditor();
    void activeWindowCaptureShowsTheWindowInTheEditor();
    // QTest finds the rows for a test by the name of its slot with "_data" added, and calls the
    // test once per row. Renaming one of a pair without the other separates them.
    void secondStartWithAMistakeSaysSoAndChangesNothing_data();
    void secondStartWithAMistakeSaysSoAndChangesNothing();
    void delayedSecondStartCountsDownInTheTray();
    void captureIntoAFileLeavesTheRunningEditorAlone();
    void quitAsksFirstThenAboutAnUnsavedImage_data();
    void quitAsksFirstThenAboutAnUnsavedImage();
    void quitOverDBusAsksAboutTheAnnotatedPicture_data();
    void quitOverDBusAsksAboutTheAnnotatedPicture();
    void secondStartIsAnsweredWhileTheEditorAsks();
    void openDialogAskedForAgainComesToTheFront();
    void trayShowsTheCaptureShortcutInForce_data();
    void trayShowsTheCaptureShortcutInForce();
    void shortcutHeldByAnotherProgramIsToldOnce();
    void calledOffCaptureIsConfirmed_data();
    void calledOffCaptureIsConfirmed();
    void savedCaptureLeadsToItsFileAndStaysAmongTheRecentOnes();
    void lastRegionGoesIntoAFileAfterTheDesktopChanged();
    // With VISTREL_TEST_XEMBED_TRAY=1 only.
    void classicTrayShowsTheIconWithoutWarning();
    void classicTrayCountsDownOnTheIcon();

private:
    std::unique_ptr<VistrelProcess> startInstance(const QStringList &arguments = {});
    // Returns the exit code of the process, -1 when it did not end in time and -2 when it crashed.
    // The negative values cannot be mistaken for the codes 0 and 1 the tests expect.
    int runSecondStart(const QStringList &arguments, QString *standardError = nullptr);
    bool overlayMapped();
    bool waitOverlay(bool mapped, int timeoutMs = 5000);
    void sendKeys(const QStringList &keys);
    bool pressUntilOverlay(const QString &keys, bool mapped, int attempts, int waitMs);
    QString trayItemService();
    // Besides returning the top level entries it fills in the service and the object path of the
    // menu, which are needed to send anything back to it. Some callers want just these two and
    // ignore the entries.
    QList<MenuEntry> trayMenu(QString *service, QString *menuPath);
    /// The entries of the menu @p id of the tray menu, once told it is about to show, as a tray does.
    QList<MenuEntry> trayMenuShown(const QString &service, const QString &menuPath, int id);
    /// The tray menu's entry whose label is @p label, in the menu @p id.
    MenuEntry trayMenuEntry(const QString &label, int id = 0);
    bool clickTrayMenuEntry(const MenuEntry &entry);
    /// Drags @p region in the overlay with the real pointer, from its top-left
    /// to its bottom-right pixel, and presses @p key until the overlay is gone.
    bool takeRegion(const QRect &region, const QString &key);
    QList<xcb_window_t> viewableTopLevels();
    QList<WId> windowsNamed(qint64 pid, const QString &name);
    bool waitWindowNamed(qint64 pid, const QString &name, int timeoutMs = 5000);
    QImage grabWindowNamed(qint64 pid, const QString &name);
    void keyToWindowNamed(qint64 pid, const QString &name, const QString &key);
    bool clickQuit();
    // A capture of a part of a pattern window into the editor; the part's place on the screen.
    QRect captureIntoEditor(VistrelProcess &instance, PatternWindow &window);
    QList<WId> windowsOf(qint64 pid);
    QRect dockedIconArea(qint64 pid);
    QString itemServiceOf(qint64 pid);
    static bool inClassicTraySession();
    // The shown top-level windows, as ids that compare.
    QStringList shownWindows();
    QSize desktopSize();
    // Whether the cases that find the program's windows among the X server's run.
    bool overlayOffered() const;
    // The desktop the user sees, on X11 or in KWin's Wayland session.
    TestDesktop &desktop();
    // In a Wayland session, KWin's windows of pid whose caption holds name.
    QVector<TestDesktop::Window> waylandWindowsNamed(qint64 pid, const QString &name);

    // Inside the session folder, which the session removes at its end.
    QTemporaryDir logDir{qEnvironmentVariable("VISTREL_TEST_SESSION") + QStringLiteral("/applicationtest-XXXXXX")};
    // A plain xcb connection separate from the one Qt holds, used to ask the server about windows.
    // Its replies are fetched synchronously, independent of Qt's event handling.
    xcb_connection_t *connection = nullptr;
    // Points into the setup data owned by the connection, so it is valid only as long as the
    // connection is and must not be freed.
    xcb_screen_t *screen = nullptr;
    // Set in KWin's Wayland session only.
    std::unique_ptr<KWinTestDesktop> wayland;
    // Made by desktop() at its first call outside a Wayland session, then kept for the rest of the
    // run.
    std::unique_ptr<TestDesktop> x11;
};

void ApplicationTest::initTestCase()
{
    // The log folder's template starts with this variable and was already evaluated when the test
    // object was built. Without the variable the folder would lie directly under the root
    // directory.
    QVERIFY2(qEnvironmentVariableIsSet("VISTREL_TEST_SESSION"), "run inside scripts/test-session.sh");
    QVERIFY(logDir.isValid());
    qInfo() << "program output in" << logDir.path();
    connection = xcb_connect(nullptr, nullptr);
    // xcb_connect() never returns null; a failed connection is an object in an error state and has
    // to be asked for it before anything else is done with it.
    QVERIFY(!xcb_connection_has_error(connection));
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // An instance left over in the session would turn the first start of each test into a second
    // start, and the tests would then look at the wrong process.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value());
    // Whether this pointer is set decides the branch taken by the helpers below: the window lists,
    // the keys, the grabs and the check for the overlay. It has to be set here, before the first
    // test runs.
    if (TestDesktop::isWaylandSession()) {
        wayland = std::make_unique<KWinTestDesktop>();
        QVERIFY(wayland->isValid());
    }
}

// The tests that depend on the overlay or on X window ids ask this themselves and then call QSKIP.
// The macro works by returning from the function it stands in, so it could not be moved into a
// helper like this one.
bool ApplicationTest::overlayOffered() const
{
    return !wayland;
}

// The object stays owned by the test class; callers get a reference that is good for the whole
// run.
TestDesktop &ApplicationTest::desktop()
{
    if (wayland) {
        return *wayland;
    }
    if (!x11) {
        x11 = TestDesktop::create();
    }
    return *x11;
}

// Must only be called with the Wayland desktop set, as it is used without a check. The name may be
// any part of the caption and is matched with its case, so "Editor" also finds a title that goes
// on with a file name.
QVector<TestDesktop::Window> ApplicationTest::waylandWindowsNamed(qint64 pid, const QString &name)
{
    QVector<TestDesktop::Window> named = wayland->windowsOf(pid);
    named.erase(std::remove_if(named.begin(),
                               named.end(),
                               [&name](const TestDesktop::Window &window) {
                                   return !window.caption.contains(name);
                               }),
                named.end());
    return named;
}

QStringList ApplicationTest::shownWindows()
{
    QStringList ids;
    if (wayland) {
        const QVector<TestDesktop::Window> all = wayland->windows();
        for (const TestDesktop::Window &window : all) {
            ids << window.id;
        }
        // Sorted so that two lists are equal whenever the same windows are shown, whatever order
        // KWin names them in.
        ids.sort();
        return ids;
    }
    // The X server lists windows from the bottom of the stack to the top, and that order is kept.
    // Comparing two such lists therefore also notices a window that was merely raised, which
    // "changes nothing" is meant to exclude.
    const QList<xcb_window_t> windows = viewableTopLevels();
    for (xcb_window_t window : windows) {
        ids << QString::number(window);
    }
    return ids;
}

// Serves as the expected size of a picture of the full screen. On X11 it is the root window, which
// spans the monitors together.
QSize ApplicationTest::desktopSize()
{
    if (wayland) {
        return wayland->rect().size();
    }
    return QSize(screen->width_in_pixels, screen->height_in_pixels);
}

// Runs after each test and each data row, failed ones included. The program of the test has been
// stopped by its destructor by then, with the long wait for the bus name, so a short look of 100
// ms is enough here and its result is not used. The Escape goes to whatever still has the
// keyboard.
void ApplicationTest::cleanup()
{
    sendKeys({QStringLiteral("Escape")});
    (void)QTest::qWaitFor(
        [] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
        },
        100);
}

// The returned pointer owns the program: dropping or resetting it ends the process. When the name
// does not appear in time the function returns null, and the local pointer has then stopped the
// process already. Callers check the pointer with QVERIFY before using it.
std::unique_ptr<VistrelProcess> ApplicationTest::startInstance(const QStringList &arguments)
{
    auto instance = std::make_unique<VistrelProcess>(logDir.path());
    instance->start(arguments);
    if (!instance->waitRegistered()) {
        return nullptr;
    }
    return instance;
}

// Runs the program to its end, as a user does who starts it while it is already running. It also
// serves for captures that are made by a process of their own. Since the process has ended on
// return, whatever appears on the screen afterwards comes from the instance that was running
// before.
int ApplicationTest::runSecondStart(const QStringList &arguments, QString *standardError)
{
    VistrelProcess second(logDir.path());
    const QString errors = logDir.filePath(QStringLiteral("second-start.err"));
    // start() appends to its files. Without removing this one, messages of an earlier second start
    // would be read back as if they belonged to this one.
    QFile::remove(errors);
    second.start(arguments, errors);
    if (!second.process.waitForFinished(startTimeoutMs)) {
        return -1;
    }
    if (standardError) {
        QFile file(errors);
        file.open(QIODevice::ReadOnly);
        *standardError = QString::fromLocal8Bit(file.readAll());
    }
    // exitCode() has a meaning only after a normal exit, so a crash is told apart first.
    return second.process.exitStatus() == QProcess::NormalExit ? second.process.exitCode() : -2;
}

// Looks at the direct children of the root window. Under a window manager that puts frames around
// windows these are the frames, so the ids here differ from those xdotool finds by process id. The
// two kinds of lists must not be mixed.
QList<xcb_window_t> ApplicationTest::viewableTopLevels()
{
    QList<xcb_window_t> windows;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    if (!tree) {
        return windows;
    }
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        // A window may vanish between the listing and this question. The reply is then null and
        // the window is skipped; free() accepts the null pointer. Replies of xcb belong to the
        // caller, so each one has to be freed in every turn.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            windows << children[i];
        }
        free(attributes);
    }
    free(tree);
    return windows;
}

bool ApplicationTest::overlayMapped()
{
    if (wayland) {
        // The overlay's surfaces are no windows KWin lists: the screen shows
        // its instructions at the top left, light text in a dark box.
        const QImage screen = KWinScreen::workspace();
        // The scale leads from logical pixels to those of the picture, assuming monitors of equal
        // width side by side. Two monitors of 1280 make 2560; a picture 5120 wide then gives 2,
        // and the box becomes 600 by 80 at (40, 40). The lower bound of 1 avoids a division by
        // zero when no monitor is known. In this branch "screen" is the local picture, not the
        // member.
        const qreal scale = screen.width() / qreal(std::max(1, desktop().monitors().value(0).geometry.width() * int(desktop().monitors().size())));
        const QRect box = QRectF(QPointF(20, 20) * scale, QSizeF(300, 40) * scale).toAlignedRect();
        // Both conditions are needed: light pixels alone could be any bright window, a dark area
        // alone any dark one. The number of light pixels grows with the square of the scale, as
        // areas do: 100 at scale 1, 400 at scale 2. More than half of the box has to be dark,
        // which at scale 2 means over 24000 of its 48000 pixels.
        return !screen.isNull() && lightPixels(screen, box) > 100 * scale * scale && darkPixels(screen, box) > box.width() * box.height() / 2;
    }
    for (xcb_window_t window : viewableTopLevels()) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        // Position and size alone would also fit an ordinary full screen window, and
        // override-redirect alone also a menu or a tool tip. Together they describe a window that
        // covers the whole root and that the window manager leaves alone. A window gone since the
        // listing has null replies and counts as no overlay.
        const bool overlay = attributes && geometry && attributes->override_redirect && geometry->x == 0 && geometry->y == 0
            && geometry->width == screen->width_in_pixels && geometry->height == screen->height_in_pixels;
        free(attributes);
        free(geometry);
        if (overlay) {
            return true;
        }
    }
    return false;
}

// Waits for either state. With false it returns at once when no overlay is shown, so after a
// request that should bring one up it proves nothing by itself; wait for true first.
bool ApplicationTest::waitOverlay(bool mapped, int timeoutMs)
{
    return QTest::qWaitFor(
        [this, mapped] {
            return overlayMapped() == mapped;
        },
        timeoutMs);
}

// Key names are those of xdotool, such as "super+Print", and the Wayland input is given the same
// ones. On X11 no window is named, so the keys arrive as real presses would, seen by the global
// shortcuts and by whoever has the keyboard.
void ApplicationTest::sendKeys(const QStringList &keys)
{
    if (wayland) {
        for (const QString &key : keys) {
            wayland->input().key(key);
        }
        return;
    }
    QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
}

// Presses the keys until the overlay is (or is no longer) mapped.
bool ApplicationTest::pressUntilOverlay(const QString &keys, bool mapped, int attempts, int waitMs)
{
    // The state is checked after each press, so no key is sent once it is reached. With 10
    // attempts of 1000 ms, a shortcut that never works fails after some ten seconds. The keys have
    // to be ones that may be repeated, since a slow reaction leads to another press.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        sendKeys({keys});
        if (waitOverlay(mapped, waitMs)) {
            return true;
        }
    }
    return false;
}

// Asks the watcher for the registered items until there is one. The last in the list is taken, so
// the program's item has to be the newest in the session. An empty string means that none came in
// time.
QString ApplicationTest::trayItemService()
{
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.freedesktop.DBus.Properties"));
    QString service;
    (void)QTest::qWaitFor(
        [&] {
            const QDBusReply<QDBusVariant> reply =
                watcher.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"));
            const QStringList items = reply.value().variant().toStringList();
            if (items.isEmpty()) {
                return false;
            }
            // The watcher lists an item as service and path in one string. From
            // ":1.42/StatusNotifierItem" the part before the first slash is kept, ":1.42", which
            // is what a D-Bus call is addressed to.
            service = items.last().section(QLatin1Char('/'), 0, 0);
            return true;
        },
        startTimeoutMs);
    return service;
}

QList<MenuEntry> ApplicationTest::trayMenu(QString *service, QString *menuPath)
{
    *service = trayItemService();
    // The item tells in its "Menu" property at which path its menu lives, so the path is read each
    // time and not assumed.
    QDBusInterface item(*service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
    *menuPath = item.property("Menu").value<QDBusObjectPath>().path();
    QDBusInterface menu(*service, *menuPath, QStringLiteral("com.canonical.dbusmenu"));
    // The arguments ask for the children of the root (0), one level deep (1), with all properties
    // (an empty list of names). The answer holds a revision number first and the layout second,
    // which is why at least two arguments are required and the second is read.
    QDBusMessage reply = menu.call(QStringLiteral("GetLayout"), 0, 1, QStringList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        return {};
    }
    return readMenuChildren(reply.arguments().at(1).value<QDBusArgument>());
}

void ApplicationTest::firstStartWithCaptureShowsOverlay()
{
    PatternWindow window;
    window.setWindowTitle(QStringLiteral("pattern"));
    QVERIFY(window.showAt(QPoint(150, 150)));
    QVERIFY(desktop().place(&window, QPoint(150, 150)));
    const QRect screenRect = desktop().rect();
    const QPoint pointer = screenRect.center();
    // The overlay draws cross lines through the pointer. Placing it at a known point makes it
    // possible to leave exactly these lines out of the comparison.
    desktop().input().movePointer(pointer);
    const QVector<TestDesktop::Window> mine = desktop().windowsOf(QCoreApplication::applicationPid());
    // With exactly one window of the test process shown, the first entry is sure to be the pattern
    // window, whose place is read from the desktop and not assumed to be the one asked for.
    QCOMPARE(mine.size(), 1);
    // A compositing window manager may show the window only a few frames later.
    const QRect corner(mine.first().client.topLeft(), QSize(64, 64));
    QImage before;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Once the corner shows the pattern, this reading of the whole desktop becomes the
            // base of the comparison. It has to be taken before the program starts, as the overlay
            // hides the desktop afterwards.
            before = desktop().read(screenRect).convertToFormat(QImage::Format_RGB32);
            return before.copy(corner) == pattern(corner.size());
        },
        5000));
    // Worked out from the desktop as it was, independent of the program: the test compares the
    // screen with this picture and not with anything the overlay itself supplied.
    const QImage expected = GrabberTestUtil::veiled(before);

    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    QVERIFY(waitOverlay(true));
    // The whole desktop in grey under the veil, but for the instructions box
    // and the cross lines through the pointer; the box holds its text.
    const QRegion leftOut = QRegion(0, 0, 700, 110) + QRegion(pointer.x() - 3, 0, 7, screenRect.height()) + QRegion(0, pointer.y() - 3, screenRect.width(), 7);
    QImage shown;
    // Declared outside the wait so that the last measured count can be told in the failure
    // message. It stays -1 if no comparison was made at all.
    int differing = -1;
    const bool painted = QTest::qWaitFor(
        [&] {
            shown = desktop().read(screenRect);
            differing = GrabberTestUtil::differingOutside(shown, expected, leftOut);
            // The overlay counts as mapped before it has painted, so both conditions are polled:
            // no pixel differs outside the parts left out, and the instructions, which lie inside
            // them, have their light text.
            return differing == 0 && lightPixels(shown, QRect(20, 20, 300, 40)) > 100;
        },
        5000);
    QVERIFY2(painted,
             qPrintable(QStringLiteral("%1 pixels differ from the veiled desktop, %2 light pixels in the instructions")
                            .arg(differing)
                            .arg(lightPixels(shown, QRect(20, 20, 300, 40)))));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
    // Esc ends the capture, not the program, even though the program was started for that capture.
    QCOMPARE(instance->process.state(), QProcess::Running);
}

void ApplicationTest::firstStartWithCaptureComesUpInTheTray()
{
    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    QVERIFY(waitOverlay(true));
    // The tray item comes while the overlay shows, and both roads to the
    // overlay work once it has been left.
    const QString service = trayItemService();
    QVERIFY(!service.isEmpty());
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
    QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
    // "Activate" is the call a tray makes for a left click. The coordinates would be the place of
    // the click. A reply, as opposed to an error, shows that the item took it.
    QCOMPARE(item.call(QStringLiteral("Activate"), 0, 0).type(), QDBusMessage::ReplyMessage);
    QVERIFY(waitOverlay(true));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
    QVERIFY(pressUntilOverlay(QStringLiteral("super+Print"), true, 10, 1000));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
}

void ApplicationTest::secondStartWithoutOptionsChangesNothing()
{
    auto instance = startInstance();
    QVERIFY(instance);
    // Gives the start time to settle. A window that comes up late by itself would otherwise be
    // taken for an effect of the second start.
    QTest::qWait(300);
    const QStringList before = shownWindows();
    QCOMPARE(runSecondStart({}), 0);
    // That nothing happens cannot be waited for, only given time. Without this pause the checks
    // would run before an unwanted window had a chance to appear.
    QTest::qWait(500);
    QVERIFY(!overlayMapped());
    QCOMPARE(shownWindows(), before);
    QCOMPARE(instance->process.state(), QProcess::Running);
}

void ApplicationTest::secondStartWithCaptureShowsOverlay()
{
    auto instance = startInstance();
    QVERIFY(instance);
    // The second process is gone once this returns, so the overlay that follows can only belong to
    // the running instance.
    QCOMPARE(runSecondStart({QStringLiteral("--capture")}), 0);
    QVERIFY(waitOverlay(true));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
}

void ApplicationTest::escapeEndsCaptureAndNextRequestWorks()
{
    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    // Round 0 uses the overlay of the first start, rounds 1 and 2 ask for a new one. A capture
    // that left something behind after Esc would show in one of the later rounds.
    for (int round = 0; round < 3; ++round) {
        if (round > 0) {
            QCOMPARE(runSecondStart({QStringLiteral("--capture")}), 0);
        }
        QVERIFY2(waitOverlay(true), qPrintable(QStringLiteral("round %1").arg(round)));
        sendKeys({QStringLiteral("Escape")});
        QVERIFY2(waitOverlay(false), qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void ApplicationTest::metaPrintShowsOverlay()
{
    auto instance = startInstance();
    QVERIFY(instance);
    // The daemon may miss a press that comes right after the shortcut was registered.
    QVERIFY(pressUntilOverlay(QStringLiteral("super+Print"), true, 10, 1000));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
}

void ApplicationTest::trayActivationShowsOverlay()
{
    auto instance = startInstance();
    QVERIFY(instance);
    const QString service = trayItemService();
    QVERIFY(!service.isEmpty());
    QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
    // The icon has a name while the program is idle. During a countdown the name is empty and a
    // picture takes its place, as delayedSecondStartCountsDownInTheTray() checks.
    QCOMPARE(item.property("IconName").toString(), QStringLiteral("ksnapshot"));
    QCOMPARE(item.property("Category").toString(), QStringLiteral("ApplicationStatus"));
    QCOMPARE(item.property("Status").toString(), QStringLiteral("Active"));
    const QDBusMessage reply = item.call(QStringLiteral("Activate"), 0, 0);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(waitOverlay(true));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
}

void ApplicationTest::trayMenuHoldsTheEntries()
{
    auto instance = startInstance();
    QVERIFY(instance);
    QString service;
    QString menuPath;
    const QList<MenuEntry> entries = trayMenu(&service, &menuPath);
    // Turns the menu into one line of text per entry: "-" for a separator, ">" after a submenu,
    // the key in brackets. "_Quit" with Control and Q becomes "Quit [Control+Q]".
    QStringList shape;
    for (const MenuEntry &entry : entries) {
        if (entry.type == QLatin1String("separator")) {
            shape << QStringLiteral("-");
        } else {
            shape << plainLabel(entry.label) + (entry.submenu ? QStringLiteral(">") : QString())
                    + (entry.shortcut.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(entry.shortcut));
        }
    }
    // The item heads the menu with a section titled with the program's name;
    // the capture entry shows the key in force.
    const QStringList expected{
        QStringLiteral("-"),
        QStringLiteral("Open... [Control+O]"),
        QStringLiteral("Recent Captures>"),
        QStringLiteral("Capture Region... [Super+Print]"),
        QStringLiteral("Capture Last Region"),
        QStringLiteral("Capture Full Screen"),
        QStringLiteral("Capture Active Window"),
        QStringLiteral("-"),
        QStringLiteral("Configure Vistrel... [Control+Shift+,]"),
        QStringLiteral("Configure Keyboard Shortcuts... [Control+Alt+,]"),
        QStringLiteral("-"),
        QStringLiteral("Help>"),
        QStringLiteral("-"),
        QStringLiteral("Quit [Control+Q]"),
    };
    // Joined into single strings, a failure prints both menus in full. Comparing the lists would
    // report just the first entry that differs.
    QCOMPARE(shape.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
}

void ApplicationTest::storedShortcutWins()
{
    const int metaShiftS = int(Qt::META | Qt::SHIFT | Qt::Key_S);
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    {
        // The block limits the life of the first instance: at its end the program is stopped and
        // its bus name awaited, so the start after it is a real first start that has to read the
        // stored key.
        auto instance = startInstance();
        QVERIFY(instance);
        QDBusReply<QList<int>> initial = daemon.call(QStringLiteral("shortcut"), captureActionId);
        QVERIFY2(initial.isValid(), qPrintable(initial.error().message()));
        QCOMPARE(initial.value(), QList<int>{int(Qt::META | Qt::Key_Print)});
        // Changes the key from outside, the way the desktop's settings do, while the program is
        // running. The daemon keeps it beyond the end of the program.
        const QDBusMessage changed = daemon.call(QStringLiteral("setForeignShortcut"), captureActionId, QVariant::fromValue(QList<int>{metaShiftS}));
        QCOMPARE(changed.type(), QDBusMessage::ReplyMessage);
    }
    auto restarted = startInstance();
    QVERIFY(restarted);
    // Leaves the restarted program time to register its action with its default key. Only after
    // that does the check mean something: the stored key must have survived the registration.
    QTest::qWait(500);
    QDBusReply<QList<int>> stored = daemon.call(QStringLiteral("shortcut"), captureActionId);
    QVERIFY(stored.isValid());
    QCOMPARE(stored.value(), QList<int>{metaShiftS});

    QVERIFY(pressUntilOverlay(QStringLiteral("super+shift+s"), true, 10, 1000));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));

    // Leave Meta+Print for the other tests.
    daemon.call(QStringLiteral("setForeignShortcut"), captureActionId, QVariant::fromValue(QList<int>{int(Qt::META | Qt::Key_Print)}));
}

void ApplicationTest::quitAsksAndEnds()
{
    auto instance = startInstance();
    QVERIFY(instance);
    // Just the number of windows is compared further down, so it does not matter here what the
    // confirmation is called.
    const QStringList before = shownWindows();
    QVERIFY(clickQuit());

    // A confirmation comes up and the program waits for it.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return shownWindows().size() > before.size();
        },
        5000));
    // Expected to time out: for half a second the program has to stay alive without an answer.
    QVERIFY(!instance->process.waitForFinished(500));

    // The key goes to the dialog by its title, after activating it, so it does not depend on which
    // window had the focus.
    keyToWindowNamed(instance->process.processId(), QStringLiteral("Quit"), QStringLiteral("Return"));
    QVERIFY(instance->process.waitForFinished(10000));
    QCOMPARE(instance->process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(instance->process.exitCode(), 0);
}

void ApplicationTest::secondStartWithAnAreaOpensTheEditor()
{
    auto instance = startInstance();
    QVERIFY(instance);
    QCOMPARE(runSecondStart({QStringLiteral("--fullscreen")}), 0);
    QVERIFY(waitWindowNamed(instance->process.processId(), QStringLiteral("Editor")));
    // In a Wayland session the editor's own title bar at the top left looks
    // like the instructions: no window of the program covers the desktop.
    QVERIFY(wayland ? wayland->windowsOf(instance->process.processId()).size() == 1 : !overlayMapped());
}

void ApplicationTest::activeWindowCaptureShowsTheWindowInTheEditor()
{
    auto desktop = TestDesktop::create();
    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    auto instance = startInstance();
    QVERIFY(instance);
    // Activated after the program has started, so that nothing its start does to the focus can
    // change which window is the active one when the capture is made.
    QVERIFY(desktop->activate(&window));
    QCOMPARE(runSecondStart({QStringLiteral("--active-window"), QStringLiteral("--client-only")}), 0);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    // The editor shows the window's pixels, its whole picture at this size.
    const QImage part = pattern(window.size()).copy(QRect(QPoint(10, 10), QPoint(window.width() - 11, window.height() - 11)));
    // The part looked for leaves out ten pixels at each edge: for a window of 300 by 240 it runs
    // from (10, 10) to (289, 229), both included, which makes 280 by 220. Marks or borders the
    // editor may show along the edge of the picture thus do not disturb the search.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return contains(grabWindowNamed(pid, QStringLiteral("Editor")), part);
        },
        5000));
}

void ApplicationTest::secondStartWithAMistakeSaysSoAndChangesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("two areas") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--current-screen")}
                               << QStringLiteral("vistrel: Choose only one of --capture, --fullscreen, --current-screen, --active-window and --last-region.");
    QTest::newRow("delay that is no number") << QStringList{QStringLiteral("--capture"), QStringLiteral("--delay"), QStringLiteral("later")}
                                             << QStringLiteral("vistrel: --delay needs a number of seconds from 0 to 86400, not \"later\".");
    // The message names the option without its dashes, unlike those in the rows above.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--fulscreen")} << QStringLiteral("vistrel: Unknown option 'fulscreen'.");
}

void ApplicationTest::secondStartWithAMistakeSaysSoAndChangesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    auto instance = startInstance();
    QVERIFY(instance);
    QTest::qWait(300);
    const QStringList before = shownWindows();
    QString errors;
    // The mistake is told by the process that was started, on its own standard error and with exit
    // code 1. The running instance must not show anything for it.
    QCOMPARE(runSecondStart(arguments, &errors), 1);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QTest::qWait(500);
    QCOMPARE(shownWindows(), before);
    QCOMPARE(instance->process.state(), QProcess::Running);
}

void ApplicationTest::delayedSecondStartCountsDownInTheTray()
{
    auto instance = startInstance();
    QVERIFY(instance);
    const QString service = trayItemService();
    QVERIFY(!service.isEmpty());
    QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
    QCOMPARE(item.property("IconName").toString(), QStringLiteral("ksnapshot"));
    // The second start has to end while the countdown is still running. If it waited for the
    // capture, the title with two seconds would be over before the next line could see it.
    QCOMPARE(runSecondStart({QStringLiteral("--delay"), QStringLiteral("2"), QStringLiteral("--fullscreen")}), 0);
    // The seconds are in the title, which is all a tray of the older kind
    // shows, and on the icon, which then is a picture of its own.
    QTRY_COMPARE(trayToolTipOf(service).title, QStringLiteral("Vistrel: capturing in 2 seconds"));
    QCOMPARE(trayToolTipOf(service).subTitle, QStringLiteral("Left click to cancel"));
    // An item without an icon name is shown by its pixmap. The name has to be empty for the
    // picture with the seconds to be used.
    QCOMPARE(item.property("IconName").toString(), QString());
    const QImage twoSeconds = trayIconPixmap(service);
    QVERIFY(!twoSeconds.isNull());
    QTRY_COMPARE(trayToolTipOf(service).title, QStringLiteral("Vistrel: capturing in 1 second"));
    const QImage oneSecond = trayIconPixmap(service);
    QVERIFY(!oneSecond.isNull());
    // Different pictures for two and for one second show that the icon itself counts and not just
    // the title.
    QVERIFY(oneSecond != twoSeconds);
    // Still inside the countdown, so no editor may be there yet. The line after it then waits for
    // the one the capture opens.
    QVERIFY(windowsNamed(instance->process.processId(), QStringLiteral("Editor")).isEmpty());
    QVERIFY(waitWindowNamed(instance->process.processId(), QStringLiteral("Editor"), 5000));
    const TrayToolTip idle = trayToolTipOf(service);
    QCOMPARE(idle.title, QStringLiteral("Vistrel"));
    // The first line alone is compared, since the second one tells the capture shortcut, which
    // other tests deal with.
    QCOMPARE(idle.subTitle.section(QLatin1String("<br/>"), 0, 0), QStringLiteral("Left click to start grabbing the screen"));
    QCOMPARE(item.property("IconName").toString(), QStringLiteral("ksnapshot"));
}

void ApplicationTest::captureIntoAFileLeavesTheRunningEditorAlone()
{
    auto instance = startInstance({QStringLiteral("--fullscreen")});
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    // The editor is given time to finish painting. The grab after this is compared pixel for pixel
    // later, so a half painted window would make the test fail.
    QTest::qWait(500);
    const QImage editorBefore = grabWindowNamed(pid, QStringLiteral("Editor"));
    QVERIFY(!editorBefore.isNull());
    const QStringList before = shownWindows();

    const QString file = logDir.filePath(QStringLiteral("into-file.png"));
    QCOMPARE(runSecondStart({QStringLiteral("--fullscreen"), QStringLiteral("--output"), file}), 0);
    // The file is read right after the second start ended, so the picture has to be written
    // completely by then.
    QVERIFY(QImage(file).size() == desktopSize());
    QTest::qWait(500);
    QCOMPARE(shownWindows(), before);
    // Compares the whole window, title and picture included: a capture into a file must neither
    // replace the editor's picture nor mark it as changed.
    QCOMPARE(grabWindowNamed(pid, QStringLiteral("Editor")), editorBefore);
    QCOMPARE(instance->process.state(), QProcess::Running);
}

// Several callers use just the number of windows found, some the ids. In a Wayland session the ids
// are mere counters from 1 upwards and must not be given to X11 calls or to xdotool.
QList<WId> ApplicationTest::windowsNamed(qint64 pid, const QString &name)
{
    if (wayland) {
        // Only counted: KWin's ids are no X window ids.
        QList<WId> counted;
        for (int i = 0; i < waylandWindowsNamed(pid, name).size(); ++i) {
            counted << WId(i + 1);
        }
        return counted;
    }
    QProcess search;
    // With --all a window has to fit every condition at once: visible, of this process, and with
    // this name. The name is used by xdotool as a pattern, not as a fixed text. The ids come back
    // one per line in decimal, and the empty piece after the last line break is skipped.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"),
                  QStringLiteral("--all"),
                  QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"),
                  QString::number(pid),
                  QStringLiteral("--name"),
                  name});
    search.waitForFinished();
    QList<WId> windows;
    const QList<QByteArray> lines = search.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty()) {
            windows << line.trimmed().toULong();
        }
    }
    return windows;
}

// Also used the other way round, with a short time and a negation, to show that a window does not
// appear. Such a call always takes its full time when the test passes.
bool ApplicationTest::waitWindowNamed(qint64 pid, const QString &name, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            return !windowsNamed(pid, name).isEmpty();
        },
        timeoutMs);
}

// What the window shows on the screen now.
QImage ApplicationTest::grabWindowNamed(qint64 pid, const QString &name)
{
    if (wayland) {
        const QVector<TestDesktop::Window> windows = waylandWindowsNamed(pid, name);
        // Null unless exactly one window fits, as with two it would be unclear which is meant. The
        // callers poll, so a window that is just closing or opening only delays them.
        return windows.size() == 1 ? wayland->read(windows.first().client) : QImage();
    }
    const QList<WId> windows = windowsNamed(pid, name);
    if (windows.size() != 1) {
        return QImage();
    }
    // Brought to RGB32 so that the comparison with the pattern and between two grabs is not
    // decided by the format the platform delivers.
    return QGuiApplication::primaryScreen()->grabWindow(windows.first()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Sends the key to each window that fits. If none does, nothing is sent and nothing is reported,
// so callers wait for the window first.
void ApplicationTest::keyToWindowNamed(qint64 pid, const QString &name, const QString &key)
{
    if (wayland) {
        const QVector<TestDesktop::Window> windows = waylandWindowsNamed(pid, name);
        for (const TestDesktop::Window &window : windows) {
            if (wayland->activate(window.id)) {
                wayland->input().key(key);
            }
        }
        return;
    }
    const QList<WId> windows = windowsNamed(pid, name);
    for (WId window : windows) {
        // "--sync" makes xdotool wait until the window is the active one. Without it the key could
        // still go to the window that had the focus before.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window), QStringLiteral("key"), key});
    }
}

// True means no more than that the entry was found and the event sent. What the click leads to has
// to be waited for by the caller.
bool ApplicationTest::clickQuit()
{
    QString service;
    QString path;
    const QList<MenuEntry> entries = trayMenu(&service, &path);
    auto quit = std::find_if(entries.cbegin(), entries.cend(), [](const MenuEntry &entry) {
        return plainLabel(entry.label) == QLatin1String("Quit");
    });
    if (quit == entries.cend()) {
        return false;
    }
    QDBusInterface menu(service, path, QStringLiteral("com.canonical.dbusmenu"));
    // The entry is triggered from the item's event loop; the call has no answer.
    return menu.call(QDBus::NoBlock, QStringLiteral("Event"), quit->id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u).type()
        != QDBusMessage::ErrorMessage;
}

void ApplicationTest::quitAsksFirstThenAboutAnUnsavedImage_data()
{
    // An empty saveAnswer stands for a row in which the question about the picture is not expected
    // to be answered, because the first question was already cancelled.
    QTest::addColumn<QString>("quitAnswer");
    QTest::addColumn<QString>("saveAnswer");
    QTest::addColumn<bool>("quits");
    QTest::newRow("cancel at the quit question keeps the program and the picture") << QStringLiteral("Escape") << QString() << false;
    QTest::newRow("quit, then cancel at the save question keeps both") << QStringLiteral("Return") << QStringLiteral("Escape") << false;
    QTest::newRow("quit, then discard ends") << QStringLiteral("Return") << QStringLiteral("alt+d") << true;
}

void ApplicationTest::quitAsksFirstThenAboutAnUnsavedImage()
{
    QFETCH(QString, quitAnswer);
    QFETCH(QString, saveAnswer);
    QFETCH(bool, quits);
    if (!overlayOffered()) {
        QSKIP("the editor's windows are found among the X server's windows");
    }

    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    // The pattern's top left in screen coordinates, taken from the window itself, since the window
    // manager may have put it elsewhere than asked.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));

    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitOverlay(true));
    // The overlay takes the pointer and the keyboard right after it is mapped.
    QTest::qWait(300);
    const QPoint from = origin + QPoint(40, 40);
    const QPoint to = origin + QPoint(280, 220);
    // The text is split at its spaces into the arguments of one xdotool call. The stop halfway
    // makes the movement a drag in steps instead of one jump.
    QProcess::execute(QStringLiteral("xdotool"),
                      QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mousemove %5 %6 mouseup 1")
                          .arg(from.x())
                          .arg(from.y())
                          .arg((from.x() + to.x()) / 2)
                          .arg((from.y() + to.y()) / 2)
                          .arg(to.x())
                          .arg(to.y())
                          .split(QLatin1Char(' ')));
    // Right after another instance quit, the first Enter is sometimes not seen; a second one is harmless.
    QVERIFY(pressUntilOverlay(QStringLiteral("Return"), false, 3, 2000));
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    // Grabs read what is on the screen. With the pattern window gone, a pattern found later can
    // come from the editor alone.
    window.hide();

    QVERIFY(clickQuit());
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Quit")));
    // The two questions come one after the other. For 300 ms after the first one has appeared, the
    // second must stay away.
    QVERIFY(!waitWindowNamed(pid, QStringLiteral("Save image"), 300));
    keyToWindowNamed(pid, QStringLiteral("Quit"), quitAnswer);
    if (!saveAnswer.isEmpty()) {
        QVERIFY(waitWindowNamed(pid, QStringLiteral("Save image")));
        keyToWindowNamed(pid, QStringLiteral("Save image"), saveAnswer);
    }
    if (quits) {
        QVERIFY(instance->process.waitForFinished(10000));
        QCOMPARE(instance->process.exitCode(), 0);
        return;
    }
    // In the rows that keep the program, it has to be running a second later, with both questions
    // closed and the picture still there.
    QVERIFY(!instance->process.waitForFinished(1000));
    QVERIFY(!waitWindowNamed(pid, QStringLiteral("Quit"), 300));
    QVERIFY(!waitWindowNamed(pid, QStringLiteral("Save image"), 300));
    // The editor still shows the captured pixels: a part of the region lies in its window.
    const QImage part = pattern(QSize(300, 240)).copy(QRect(QPoint(50, 50), QPoint(270, 210)));
    // The part runs from (50, 50) to (270, 210) in the pattern, 221 by 161 pixels, and lies inside
    // the region dragged from (40, 40) to (280, 220).
    QVERIFY(QTest::qWaitFor(
        [&] {
            return contains(grabWindowNamed(pid, QStringLiteral("Editor")), part);
        },
        3000));
}

// Takes an instance that has not been started yet and starts it with --capture itself. The pattern
// window must already be shown, as its place on the screen decides the region. A null rectangle is
// returned if the name, the overlay or the editor did not appear or the overlay did not close.
QRect ApplicationTest::captureIntoEditor(VistrelProcess &instance, PatternWindow &window)
{
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    instance.start({QStringLiteral("--capture")});
    if (!instance.waitRegistered() || !waitOverlay(true)) {
        return QRect();
    }
    const QRect region(origin + QPoint(40, 40), origin + QPoint(279, 219));
    if (!takeRegion(region.adjusted(0, 0, 1, 1), QStringLiteral("Return")) || !waitWindowNamed(instance.process.processId(), QStringLiteral("Editor"))) {
        return QRect();
    }
    return region;
}

bool ApplicationTest::takeRegion(const QRect &region, const QString &key)
{
    // The overlay takes the pointer and the keyboard right after it is mapped.
    QTest::qWait(300);
    // Both end pixels belong to the rectangle.
    const QPoint from = region.topLeft();
    // QRect's bottom right is the last pixel inside: for a region of 200 by 120 at (190, 180) it
    // is (389, 299). Left plus width would be one pixel too far.
    const QPoint to = region.bottomRight();
    QProcess::execute(QStringLiteral("xdotool"),
                      QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mousemove %5 %6 mouseup 1")
                          .arg(from.x())
                          .arg(from.y())
                          .arg((from.x() + to.x()) / 2)
                          .arg((from.y() + to.y()) / 2)
                          .arg(to.x())
                          .arg(to.y())
                          .split(QLatin1Char(' ')));
    // Right after another instance quit, the first key is sometimes not seen; a second one is harmless.
    return pressUntilOverlay(key, false, 3, 2000);
}

// Every shown window of the process, dialogs and the docked tray icon, which has no name, included.
QList<WId> ApplicationTest::windowsOf(qint64 pid)
{
    // Asks the X server only; there is no branch for KWin as in windowsNamed(). Tests mostly take
    // the list before and after a step and look at the difference, which leaves the tray icon out
    // of account.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished();
    QList<WId> windows;
    const QList<QByteArray> lines = search.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty()) {
            windows << line.trimmed().toULong();
        }
    }
    return windows;
}

// Where a tray of the older kind shows the program's icon.
QRect ApplicationTest::dockedIconArea(qint64 pid)
{
    PlainXConnection x;
    const auto windows = windowsOf(pid);
    for (WId window : windows) {
        const QRect area = x.clientArea(window);
        // A docked icon has no title, so it is recognised by its size: at most 64 pixels either
        // way. An editor or a dialog is larger. While no window fits, the invalid rectangle makes
        // the waiting callers try again.
        if (area.isValid() && area.width() <= 64 && area.height() <= 64) {
            return area;
        }
    }
    return QRect();
}

// The item on the bus of a process whose tray knows nothing of the bus: its
// connection's own name.
QString ApplicationTest::itemServiceOf(qint64 pid)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QStringList names = bus->registeredServiceNames().value();
    for (const QString &name : names) {
        // Names starting with a colon are those the bus gives to each connection, so every process
        // is found once per connection. The process id is compared first; only connections of the
        // right process are then asked for an item.
        if (name.startsWith(QLatin1Char(':')) && qint64(bus->servicePid(name).value()) == pid) {
            QDBusInterface item(name, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
            // A process can have several connections, and not each has to offer the item. A
            // property that can be read shows that this is the one.
            if (item.property("Id").isValid()) {
                return name;
            }
        }
    }
    return QString();
}

bool ApplicationTest::inClassicTraySession()
{
    return qEnvironmentVariable("VISTREL_TEST_XEMBED_TRAY") == QLatin1String("1");
}

void ApplicationTest::quitOverDBusAsksAboutTheAnnotatedPicture_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("quits");
    QTest::newRow("cancel keeps the program and the picture") << QStringLiteral("Escape") << false;
    QTest::newRow("discard ends") << QStringLiteral("alt+d") << true;
}

void ApplicationTest::quitOverDBusAsksAboutTheAnnotatedPicture()
{
    if (!overlayOffered()) {
        QSKIP("the editor's windows are found among the X server's windows");
    }
    QFETCH(QString, answer);
    QFETCH(bool, quits);

    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    VistrelProcess instance(logDir.path());
    QVERIFY(!captureIntoEditor(instance, window).isNull());
    const qint64 pid = instance.process.processId();
    window.hide();

    // An arrow dragged across the picture where the editor shows it.
    QList<WId> editors;
    // The id of the editor is needed for its place on the screen, so exactly one window has to be
    // there.
    QVERIFY(QTest::qWaitFor(
        [&] {
            editors = windowsNamed(pid, QStringLiteral("Editor"));
            return editors.size() == 1;
        },
        5000));
    const QImage part = pattern(QSize(300, 240)).copy(QRect(QPoint(50, 50), QPoint(270, 210)));
    QPoint partInEditor(-1, -1);
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Finding the part both proves that the editor shows the capture and tells where in
            // its window, without assuming anything about toolbars or margins.
            partInEditor = locate(grabWindowNamed(pid, QStringLiteral("Editor")), part);
            return partInEditor != QPoint(-1, -1);
        },
        3000));
    PlainXConnection x;
    // Window place plus place in the window gives screen coordinates. With the editor at (200,
    // 100) and the part at (60, 90), the part starts at (260, 190) and the arrow runs from (290,
    // 220) to (410, 320), well inside the part's 221 by 161 pixels.
    const QPoint partOnScreen = x.clientArea(editors.first()).topLeft() + partInEditor;
    // Kept for its size: as long as the window has not changed its size, the place found for the
    // picture can go on being used.
    const QImage plain = grabWindowNamed(pid, QStringLiteral("Editor"));
    QProcess::execute(QStringLiteral("xdotool"),
                      QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mousemove %5 %6 mouseup 1")
                          .arg(partOnScreen.x() + 30)
                          .arg(partOnScreen.y() + 30)
                          .arg(partOnScreen.x() + 90)
                          .arg(partOnScreen.y() + 80)
                          .arg(partOnScreen.x() + 150)
                          .arg(partOnScreen.y() + 130)
                          .split(QLatin1Char(' ')));
    // Away from the arrow, which would show its hover outline while the pointer is over it.
    x.movePointer(x.rootRect().bottomRight());
    QImage annotated;
    QVERIFY(QTest::qWaitFor(
        [&] {
            annotated = grabWindowNamed(pid, QStringLiteral("Editor"));
            // The arrow changes pixels inside the part, so the part is no longer found. A failed
            // grab would not contain it either, and the comparison of sizes rules that out, a null
            // picture having no size.
            return !contains(annotated, part) && annotated.size() == plain.size();
        },
        3000));

    QDBusInterface application(serviceName, QStringLiteral("/MainApplication"), QStringLiteral("org.qtproject.Qt.QCoreApplication"));
    // Answered at once, while the question waits on the screen.
    QCOMPARE(application.call(QStringLiteral("quit")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Save image")));
    QCOMPARE(instance.process.state(), QProcess::Running);
    // Asked again while the question is up: still one question.
    QCOMPARE(application.call(QStringLiteral("quit")).type(), QDBusMessage::ReplyMessage);
    QTest::qWait(300);
    // Exactly one, so the second request neither opened another question nor closed the first.
    QCOMPARE(windowsNamed(pid, QStringLiteral("Save image")).size(), 1);

    keyToWindowNamed(pid, QStringLiteral("Save image"), answer);
    if (quits) {
        QVERIFY(instance.process.waitForFinished(10000));
        QCOMPARE(instance.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(instance.process.exitCode(), 0);
        return;
    }
    QVERIFY(!waitWindowNamed(pid, QStringLiteral("Save image"), 300));
    QCOMPARE(instance.process.state(), QProcess::Running);
    // The editor still shows the picture with its arrow (the rest of the
    // window may show the focus elsewhere).
    const QRect picture(partInEditor - QPoint(10, 10), QSize(240, 180));
    // The part starts ten pixels inside the region in both directions, so stepping back by ten
    // gives the region's corner, and 240 by 180 covers the region from there.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return grabWindowNamed(pid, QStringLiteral("Editor")).copy(picture) == annotated.copy(picture);
        },
        3000));
}

void ApplicationTest::secondStartIsAnsweredWhileTheEditorAsks()
{
    if (!overlayOffered()) {
        QSKIP("the editor is found among the X server's windows");
    }
    auto instance = startInstance({QStringLiteral("--fullscreen")});
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    const QList<WId> before = windowsOf(pid);

    // The editor holds a picture never saved: a new capture into it asks
    // about that one first, and the start that asked for it ends meanwhile.
    QCOMPARE(runSecondStart({QStringLiteral("--fullscreen")}), 0);
    QVERIFY(QTest::qWaitFor(
        [&] {
            // More windows than before means that the question has come up. Its title does not
            // matter here.
            return windowsOf(pid).size() > before.size();
        },
        5000));
    const QList<WId> asking = windowsOf(pid);
    // Starts while the question waits for its answer.
    QCOMPARE(runSecondStart({}), 0);
    // Sixty seconds are far longer than the rest of the test, so no capture can fall into it. What
    // counts is that the start gets its answer although the program is waiting for the user.
    QCOMPARE(runSecondStart({QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--fullscreen")}), 0);
    // The same ids as before: neither of the two starts opened a further window on top of the
    // question.
    QCOMPARE(windowsOf(pid), asking);
    QCOMPARE(instance->process.state(), QProcess::Running);
}

void ApplicationTest::openDialogAskedForAgainComesToTheFront()
{
    if (!overlayOffered()) {
        QSKIP("the dialogs are found among the X server's windows");
    }
    auto instance = startInstance();
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    const QList<WId> before = windowsOf(pid);
    // Kept in a variable because the same call is sent twice: first without waiting, then
    // blocking.
    const QDBusMessage open = QDBusMessage::createMethodCall(serviceName,
                                                             QStringLiteral("/MainApplication"),
                                                             QStringLiteral("org.kde.vistrel.VistrelApplication"),
                                                             QStringLiteral("slotOpenImageFileBrowser"));
    // The call is answered once the dialog is closed.
    QDBusConnection::sessionBus().asyncCall(open, 120000);
    QList<WId> dialogs;
    QVERIFY(QTest::qWaitFor(
        [&] {
            dialogs = windowsOf(pid);
            // What remains after taking out the windows known before is the dialog. The docked
            // icon or other windows of the process do not count.
            for (WId window : before) {
                dialogs.removeAll(window);
            }
            return !dialogs.isEmpty();
        },
        5000));
    QCOMPARE(dialogs.size(), 1);
    PlainXConnection x;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Its size decides that of the covering window, so the dialog has to have a valid area
            // first.
            return x.clientArea(dialogs.first()).isValid();
        },
        5000));
    const QRect dialogArea = x.clientArea(dialogs.first());

    // Another program's window comes over it, activated as a click on it would.
    PatternWindow cover;
    // The cover is 100 pixels larger in both directions and starts 50 further up and left, which
    // leaves a margin of 50 around the dialog. Small shifts by the window manager do not uncover
    // it.
    cover.resize(dialogArea.size() + QSize(100, 100));
    QVERIFY(cover.showAt(dialogArea.topLeft() - QPoint(50, 50)));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(cover.winId())});
    const QRect inside = dialogArea.adjusted(10, 10, -10, -10);
    // Translated from the screen into the cover's own coordinates. If the cover lies where asked,
    // the inner area starts at (60, 60) in it: 50 for the margin and 10 for the inset.
    const QImage covered = pattern(cover.size()).copy(inside.translated(-cover.mapToGlobal(QPoint(0, 0))));
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Proves that the dialog really is hidden before the second request. Otherwise its
            // being visible later would say nothing.
            return x.read(inside) == covered;
        },
        5000));

    // Must be answered within ten seconds although the first call is still open. The reply shows
    // that the second request did not start waiting for the dialog as well.
    const QDBusMessage again = QDBusConnection::sessionBus().call(open, QDBus::Block, 10000);
    QCOMPARE(again.type(), QDBusMessage::ReplyMessage);
    // The same dialog, in front of the other window.
    QList<WId> after = windowsOf(pid);
    for (WId window : before) {
        after.removeAll(window);
    }
    // The same window as before, so the dialog was brought forward and not opened a second time.
    QCOMPARE(after, dialogs);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return x.read(inside) != covered;
        },
        5000));
    const QVector<quint32> stacking = x.property(screen->root, "_NET_CLIENT_LIST_STACKING");
    // The window manager keeps this list from the bottom to the top, so a larger index lies above.
    // A dialog missing from it gives -1 and fails the check.
    QVERIFY(stacking.indexOf(quint32(dialogs.first())) > stacking.indexOf(quint32(cover.winId())));
    QProcess::execute(
        QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(dialogs.first()), QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !x.clientArea(dialogs.first()).isValid();
        },
        5000));
}

void ApplicationTest::trayShowsTheCaptureShortcutInForce_data()
{
    // Keys set in the daemon while the program runs, as the desktop's
    // shortcut settings set them; none: the key the program registers.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("menuShortcut");
    QTest::newRow("the default key") << QList<int>() << QStringLiteral("Capture shortcut: Meta+Print") << QStringLiteral("Super+Print");
    QTest::newRow("another key set elsewhere") << QList<int>{int(Qt::META | Qt::SHIFT | Qt::Key_S)} << QStringLiteral("Capture shortcut: Meta+Shift+S")
                                               << QStringLiteral("Super+Shift+S");
    // A list holding a 0 stands for "set to no key", since an empty list already means "leave the
    // default alone". The test takes the 0 out and sends the daemon an empty list.
    QTest::newRow("no key") << QList<int>{0} << QStringLiteral("No capture shortcut is set") << QString();
}

void ApplicationTest::trayShowsTheCaptureShortcutInForce()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, line);
    QFETCH(QString, menuShortcut);
    // Created before the start so that a notification sent during it is recorded too.
    const NotificationLog notifications;
    auto instance = startInstance();
    QVERIFY(instance);
    const QString service = trayItemService();
    QVERIFY(!service.isEmpty());
    QDBusInterface daemon = shortcutDaemon();
    if (!keys.isEmpty()) {
        // The change has to meet a program that has already registered its key and shows it. Then
        // the line seen afterwards is the result of following the change, not of reading it at the
        // start.
        QTRY_COMPARE(shortcutLine(trayToolTipSubTitle(service)), QStringLiteral("Capture shortcut: Meta+Print"));
        keys.removeAll(0);
        QCOMPARE(daemon.call(QStringLiteral("setForeignShortcut"), captureActionId, QVariant::fromValue(keys)).type(), QDBusMessage::ReplyMessage);
    }
    QTRY_COMPARE(shortcutLine(trayToolTipSubTitle(service)), line);
    QString menuService;
    QString menuPath;
    // Differs from every expected value, the empty one included. A missing entry is thereby not
    // mistaken for an entry without a key.
    QString shown = QStringLiteral("no entry");
    const QList<MenuEntry> entries = trayMenu(&menuService, &menuPath);
    for (const MenuEntry &entry : entries) {
        if (plainLabel(entry.label) == QLatin1String("Capture Region...")) {
            shown = entry.shortcut;
        }
    }
    QCOMPARE(shown, menuShortcut);
    // Nothing held the key: nothing to tell.
    for (const QJsonObject &record : notifications.received()) {
        QVERIFY(record.value(QStringLiteral("hints")).toObject().value(QStringLiteral("x-kde-eventId")).toString() != QLatin1String("shortcuttaken"));
    }
    // Meta+Print for the other tests.
    daemon.call(QStringLiteral("setForeignShortcut"), captureActionId, QVariant::fromValue(QList<int>{metaPrint}));
}

void ApplicationTest::shortcutHeldByAnotherProgramIsToldOnce()
{
    QDBusInterface daemon = shortcutDaemon();
    // The earlier starts left the key with the program: it is given up, and
    // the other program takes it.
    daemon.call(QStringLiteral("unregister"), captureActionId.at(0), captureActionId.at(1));
    // The action has to be known to the daemon before it can be given keys, so registering comes
    // first.
    QCOMPARE(daemon.call(QStringLiteral("doRegister"), competitorActionId).type(), QDBusMessage::ReplyMessage);
    const QDBusReply<QList<int>> held =
        daemon.call(QStringLiteral("setShortcut"), competitorActionId, QVariant::fromValue(QList<int>{metaPrint}), presentAsGiven);
    QVERIFY2(held.isValid(), qPrintable(held.error().message()));
    // The daemon answers with the keys the action really got. Without this check the test could go
    // on with the key still free, and the program would rightly get it.
    QCOMPARE(held.value(), QList<int>{metaPrint});
    // Runs on every way out, failed checks included. Taking out both actions frees the key and
    // lets the program register its default again at the next start.
    const auto release = qScopeGuard([&daemon] {
        daemon.call(QStringLiteral("unregister"), competitorActionId.at(0), competitorActionId.at(1));
        daemon.call(QStringLiteral("unregister"), captureActionId.at(0), captureActionId.at(1));
    });
    const QString told = QStringLiteral(
        "Meta+Print does not start a capture: Other Screenshot Tool uses it for “Take a Picture”. Choose another capture "
        "shortcut, or free Meta+Print in the settings of Other Screenshot Tool.");
    const QString line = QStringLiteral("No capture shortcut: Meta+Print is used by Other Screenshot Tool (“Take a Picture”)");
    {
        const NotificationLog notifications;
        auto instance = startInstance();
        QVERIFY(instance);
        const QJsonObject notification = notifications.waitFor(QStringLiteral("shortcuttaken"));
        QCOMPARE(notification.value(QStringLiteral("body")).toString(), told);
        const QJsonArray actions = notification.value(QStringLiteral("actions")).toArray();
        // Actions are a flat list in which key and label alternate, so two elements are one
        // button: at(0) is the key to send back, at(1) the text shown.
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(1).toString(), QStringLiteral("Configure Shortcuts…"));

        const QString service = trayItemService();
        QTRY_COMPARE(shortcutLine(trayToolTipSubTitle(service)), line);
        QString menuService;
        QString menuPath;
        const QList<MenuEntry> entries = trayMenu(&menuService, &menuPath);
        const auto capture = std::find_if(entries.cbegin(), entries.cend(), [](const MenuEntry &entry) {
            return plainLabel(entry.label) == QLatin1String("Capture Region...");
        });
        QVERIFY(capture != entries.cend());
        // The menu must not promise a key that starts nothing.
        QCOMPARE(capture->shortcut, QString());

        // The notification's button opens the shortcuts dialog.
        QDBusInterface server(QStringLiteral("org.freedesktop.Notifications"),
                              QStringLiteral("/org/freedesktop/Notifications"),
                              QStringLiteral("org.kde.VistrelTest.Notifications"));
        // The test's notification server offers this call to act as the user pressing the button.
        // It needs the id of the notification and the key of the action, not the label.
        QCOMPARE(server.call(QStringLiteral("InvokeAction"), uint(notification.value(QStringLiteral("id")).toInt()), actions.at(0).toString()).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(waitWindowNamed(instance->process.processId(), QStringLiteral("Configure Keyboard Shortcuts")));
    }
    // The next start says it in the tray alone. A called-off capture's
    // notification comes after whatever the start sent.
    const NotificationLog notifications;
    auto instance = startInstance();
    QVERIFY(instance);
    const QString service = trayItemService();
    QTRY_COMPARE(shortcutLine(trayToolTipSubTitle(service)), line);
    // The long delay is started only to be called off by the next request. Its notification then
    // marks a point by which anything sent at the start must have arrived.
    QCOMPARE(runSecondStart({QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--fullscreen")}), 0);
    QTRY_COMPARE(trayToolTipOf(service).subTitle, QStringLiteral("Left click to cancel"));
    QCOMPARE(runSecondStart({QStringLiteral("--fullscreen")}), 0);
    QVERIFY(!notifications.waitFor(QStringLiteral("capturecancelled")).isEmpty());
    QStringList events;
    for (const QJsonObject &record : notifications.received()) {
        events << record.value(QStringLiteral("hints")).toObject().value(QStringLiteral("x-kde-eventId")).toString();
    }
    // Comparing the whole list, not just looking for "shortcuttaken", shows that the cancelled
    // capture is the one thing notified during this second run.
    QCOMPARE(events, QStringList{QStringLiteral("capturecancelled")});
}

QList<MenuEntry> ApplicationTest::trayMenuShown(const QString &service, const QString &menuPath, int id)
{
    QDBusInterface menu(service, menuPath, QStringLiteral("com.canonical.dbusmenu"));
    // A menu may be filled or refreshed only when it is about to open. The call is blocking, so
    // the layout read after it already holds the result.
    menu.call(QStringLiteral("AboutToShow"), id);
    QDBusMessage reply = menu.call(QStringLiteral("GetLayout"), id, 1, QStringList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        return {};
    }
    return readMenuChildren(reply.arguments().at(1).value<QDBusArgument>());
}

// Reads the menu afresh at each call, because ids and entries can change. For a submenu, first
// look up its entry, then pass that entry's id here. The label is compared in the form
// plainLabel() gives it.
MenuEntry ApplicationTest::trayMenuEntry(const QString &label, int id)
{
    QString service;
    QString path;
    trayMenu(&service, &path);
    const QList<MenuEntry> entries = trayMenuShown(service, path, id);
    for (const MenuEntry &entry : entries) {
        if (plainLabel(entry.label) == label) {
            return entry;
        }
    }
    return MenuEntry();
}

// Expects an entry just obtained from trayMenuEntry(), as an id is good only for the layout it
// came from. Like clickQuit(), it reports that the event was sent, not that it had an effect.
bool ApplicationTest::clickTrayMenuEntry(const MenuEntry &entry)
{
    QString service;
    QString path;
    trayMenu(&service, &path);
    QDBusInterface menu(service, path, QStringLiteral("com.canonical.dbusmenu"));
    return menu.call(QDBus::NoBlock, QStringLiteral("Event"), entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u).type()
        != QDBusMessage::ErrorMessage;
}

// A picture saved from the overlay, as the user finds it again: the
// notification's buttons lead to the file, the tray lists it (also after a
// restart) and opens it, and forgets it once it is deleted.
void ApplicationTest::savedCaptureLeadsToItsFileAndStaysAmongTheRecentOnes()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    if (!NotificationLog::isRecording()) {
        QSKIP("no notification recorder in this session");
    }
    const QString folder = logDir.filePath(QStringLiteral("recent"));
    QVERIFY(QDir().mkpath(folder));
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // Both paths are used as prefixes below. If one were empty, the files would be created from
    // the root directory.
    QVERIFY(!config.isEmpty() && !data.isEmpty());
    {
        // The block closes the file before the program is started; until then part of the text
        // could still be in the buffer.
        QFile settings(config + QStringLiteral("/vistrelrc"));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // arg() fills in %1 and leaves %n alone, as that is no numbered place marker. It reaches
        // the program as part of the file name pattern and becomes the 1 in recent-1.png.
        settings.write(QStringLiteral("[general]\nDefaultSaveLocationUrl=%1\nFilenamePattern=recent-%n\n").arg(folder).toUtf8());
    }
    QFile::remove(data + QStringLiteral("/vistrel/vistrelstaterc"));
    // The desktop's program for PNG files: it notes what it is asked to open.
    const QString opened = logDir.filePath(QStringLiteral("opened.txt"));
    const QString viewer = logDir.filePath(QStringLiteral("viewer.sh"));
    {
        QFile script(viewer);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script appends its first argument to the file as a line. The shell's own $1 is not
        // touched by arg(), which replaces just the %1 in the redirection.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
        // Permission to execute is needed, since the desktop entry names the script itself as the
        // program.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")));
        QFile entry(data + QStringLiteral("/applications/vistreltestviewer.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // %1 becomes the path of the script here, while %f stays for whoever starts the entry, to
        // be replaced by the path of the file to open.
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Test Viewer\nExec=%1 %f\nMimeType=image/png;\n").arg(viewer).toUtf8());
        QFile associations(config + QStringLiteral("/mimeapps.list"));
        QVERIFY(associations.open(QIODevice::WriteOnly | QIODevice::Truncate));
        associations.write("[Default Applications]\nimage/png=vistreltestviewer.desktop\n");
    }
    // Removes the settings and the association in any case, so that later tests meet the program
    // with its defaults again.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(config + QStringLiteral("/vistrelrc"));
        QFile::remove(config + QStringLiteral("/mimeapps.list"));
        QFile::remove(data + QStringLiteral("/applications/vistreltestviewer.desktop"));
    });

    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    const QRect region(window.mapToGlobal(QPoint(40, 30)), QSize(200, 120));
    PlainXConnection x;
    // Read from the screen before the overlay covers it. The saved file has to match these pixels
    // exactly.
    const QImage chosen = x.readStill(region);
    const NotificationLog notifications;
    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    QVERIFY(waitOverlay(true));
    QVERIFY(takeRegion(region, QStringLiteral("ctrl+s")));
    const QString file = folder + QStringLiteral("/recent-1.png");
    QTRY_VERIFY(QFile::exists(file));
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), chosen);

    // The notification carries the file; Open gives it to the desktop's program for it.
    const QJsonObject saved = notifications.waitFor(QStringLiteral("imagesaved"));
    QCOMPARE(NotificationLog::urls(saved), QStringList{QUrl::fromLocalFile(file).toString()});
    QVERIFY(NotificationLog::click(saved, QStringLiteral("Open")));
    // The viewer runs as a process of its own, so its note is polled for. The line break it writes
    // is trimmed off.
    QTRY_COMPARE(QString::fromUtf8(readFile(opened)).trimmed(), file);

    // The tray lists it with a thumbnail, also after a restart.
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            // The old instance must be gone first. A plain assignment would run startInstance()
            // while it was still there, and the new process would be a second start.
            instance.reset();
            instance = startInstance();
            QVERIFY(instance);
        }
        const MenuEntry recent = trayMenuEntry(QStringLiteral("Recent Captures"));
        QVERIFY2(recent.submenu && recent.enabled, qPrintable(QStringLiteral("run %1").arg(run)));
        const MenuEntry entry = trayMenuEntry(QStringLiteral("recent-1.png"), recent.id);
        // An id of 0 is the default entry, which means that the file is not in the list.
        QVERIFY2(entry.id != 0, qPrintable(QStringLiteral("run %1").arg(run)));
        const QImage thumbnail = QImage::fromData(entry.icon, "PNG");
        QVERIFY(!thumbnail.isNull());
        QVERIFY(thumbnail.width() <= 64 && thumbnail.height() <= 64);
    }

    // Chosen, it opens in the editor.
    const qint64 pid = instance->process.processId();
    window.hide();
    // Both entries are looked up again, the submenu first for its id. The ids of the earlier runs
    // belonged to menus that may be gone.
    const MenuEntry entry = trayMenuEntry(QStringLiteral("recent-1.png"), trayMenuEntry(QStringLiteral("Recent Captures")).id);
    QVERIFY(clickTrayMenuEntry(entry));
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    const QImage part = chosen.copy(QRect(QPoint(20, 20), QSize(120, 60)));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return contains(grabWindowNamed(pid, QStringLiteral("Editor")), part);
        },
        5000));

    // Deleted, it is gone from the list, which is then empty.
    QVERIFY(QFile::remove(file));
    // The file was removed behind the program's back. Reading the menu announces it as about to
    // show, and by then the list must no longer hold the file.
    const MenuEntry emptied = trayMenuEntry(QStringLiteral("Recent Captures"));
    QVERIFY(emptied.submenu);
    QVERIFY(!emptied.enabled);
    QString service;
    QString path;
    trayMenu(&service, &path);
    QVERIFY(trayMenuShown(service, path, emptied.id).isEmpty());
}

// The last region chosen in the overlay, captured again into a file by a
// process of its own after the desktop changed; before any region, it says so.
void ApplicationTest::lastRegionGoesIntoAFileAfterTheDesktopChanged()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    // Forgets the region that earlier tests chose, so that the first request meets a program that
    // knows none.
    QFile::remove(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vistrel/vistrelstaterc"));
    const QString file = logDir.filePath(QStringLiteral("last-region.png"));
    QString errors;
    // No instance is running here: the process makes the attempt itself, fails with code 1 and
    // must not leave a file.
    QCOMPARE(runSecondStart({QStringLiteral("--last-region"), QStringLiteral("--output"), file}, &errors), 1);
    QVERIFY2(errors.contains(QStringLiteral("vistrel: No region has been chosen yet")), qPrintable(errors));
    QVERIFY(!QFile::exists(file));

    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    const QRect region(window.mapToGlobal(QPoint(60, 50)), QSize(230, 170));
    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    QVERIFY(waitOverlay(true));
    // Copied: no editor comes over the region.
    QVERIFY(takeRegion(region, QStringLiteral("ctrl+c")));

    // The window under the region changes.
    window.coverLater(Qt::darkCyan, 0);
    PlainXConnection x;
    // One pixel in the middle of the region is enough to tell that the new colour is on the
    // screen; the region is read as a whole only after that.
    QTRY_COMPARE(x.read(QRect(region.center(), QSize(1, 1))).pixelColor(0, 0), QColor(Qt::darkCyan));
    const QImage now = x.readStill(region);
    QCOMPARE(runSecondStart({QStringLiteral("--last-region"), QStringLiteral("--output"), file}, &errors), 0);
    // Equal to the screen as it is now, so the stored region is captured anew and not the old
    // picture written again.
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), now);
}

void ApplicationTest::calledOffCaptureIsConfirmed_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("a click on the tray icon") << QStringLiteral("click");
    QTest::newRow("another start") << QStringLiteral("start");
}

void ApplicationTest::calledOffCaptureIsConfirmed()
{
    QFETCH(QString, request);
    auto instance = startInstance();
    QVERIFY(instance);
    const QString service = trayItemService();
    QVERIFY(!service.isEmpty());
    const NotificationLog notifications;
    QCOMPARE(runSecondStart({QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--fullscreen")}), 0);
    QTRY_COMPARE(trayToolTipOf(service).subTitle, QStringLiteral("Left click to cancel"));
    if (request == QLatin1String("click")) {
        QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
        QCOMPARE(item.call(QStringLiteral("Activate"), 0, 0).type(), QDBusMessage::ReplyMessage);
    } else {
        // A capture asked for during a countdown just ends the countdown. The start is still
        // answered with 0, and the checks at the end show that no capture of its own follows.
        QCOMPARE(runSecondStart({QStringLiteral("--active-window")}), 0);
    }
    const QJsonObject notification = notifications.waitFor(QStringLiteral("capturecancelled"));
    QCOMPARE(notification.value(QStringLiteral("summary")).toString(), QStringLiteral("Vistrel"));
    QCOMPARE(notification.value(QStringLiteral("body")).toString(), QStringLiteral("The delayed capture has been called off."));
    QCOMPARE(trayToolTipOf(service).title, QStringLiteral("Vistrel"));
    // The same click opens the overlay when no capture is waiting. Here it must do nothing beyond
    // calling off.
    QVERIFY(!overlayMapped());
    QVERIFY(windowsNamed(instance->process.processId(), QStringLiteral("Editor")).isEmpty());
}

void ApplicationTest::classicTrayShowsTheIconWithoutWarning()
{
    if (!inClassicTraySession()) {
        QSKIP("needs the XEmbed tray of VISTREL_TEST_XEMBED_TRAY=1");
    }
    // A file of its own, so that the search for the warning at the end sees the messages of this
    // process alone.
    const QString errors = logDir.filePath(QStringLiteral("classic-tray.err"));
    VistrelProcess instance(logDir.path());
    instance.start({}, errors);
    QVERIFY(instance.waitRegistered());
    const qint64 pid = instance.process.processId();
    QRect area;
    QVERIFY(QTest::qWaitFor(
        [&] {
            area = dockedIconArea(pid);
            return area.isValid();
        },
        startTimeoutMs));
    // The icon is drawn there: more colours than the tray's plain background.
    PlainXConnection x;
    QSet<QRgb> colours;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage shown = x.read(area);
            colours.clear();
            for (int y = 0; y < shown.height(); ++y) {
                // This x hides the connection of the same name inside the loop; the screen has
                // been read before it begins.
                for (int x = 0; x < shown.width(); ++x) {
                    colours.insert(shown.pixel(x, y));
                }
            }
            return colours.size() > 20;
        },
        5000));
    // The program is ended explicitly, ahead of its destructor, so that all it had to say is in
    // the file before that is read.
    instance.stop();
    QFile file(errors);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(!written.contains("QSystemTrayIcon"), written.constData());
}

void ApplicationTest::classicTrayCountsDownOnTheIcon()
{
    if (!inClassicTraySession()) {
        QSKIP("needs the XEmbed tray of VISTREL_TEST_XEMBED_TRAY=1");
    }
    auto instance = startInstance();
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    QRect area;
    QVERIFY(QTest::qWaitFor(
        [&] {
            area = dockedIconArea(pid);
            return area.isValid();
        },
        startTimeoutMs));
    PlainXConnection x;
    // The reference for the rest of the test: the countdown has to differ from it and the icon has
    // to come back to it exactly.
    const QImage idle = x.readStill(area);
    const QString service = itemServiceOf(pid);
    QVERIFY(!service.isEmpty());

    // Three seconds are asked for but two is the first title checked, which leaves the second
    // start time to end before the title has to be caught.
    QCOMPARE(runSecondStart({QStringLiteral("--delay"), QStringLiteral("3"), QStringLiteral("--fullscreen")}), 0);
    // The title is what such a tray shows as the tool tip.
    QTRY_COMPARE(trayToolTipOf(service).title, QStringLiteral("Vistrel: capturing in 2 seconds"));
    QImage twoSeconds;
    QVERIFY(QTest::qWaitFor(
        [&] {
            twoSeconds = x.read(area);
            return twoSeconds != idle;
        },
        3000));
    QTRY_COMPARE(trayToolTipOf(service).title, QStringLiteral("Vistrel: capturing in 1 second"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage shown = x.read(area);
            // Different from the idle icon and from the one for two seconds, so a third picture
            // was drawn and the icon did not just fall back early.
            return shown != twoSeconds && shown != idle;
        },
        3000));
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor"), 5000));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return x.read(area) == idle;
        },
        3000));
    QCOMPARE(trayToolTipOf(service).title, QStringLiteral("Vistrel"));
}

// Creates the application object the pattern windows need, then runs the slots. The moc file is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(ApplicationTest)

#include "applicationtest.moc"
