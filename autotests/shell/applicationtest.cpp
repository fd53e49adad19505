// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The real program in the test session: single instance, the capture roads
// (--capture, Meta+Print, the tray item, the options of captures without the
// overlay), Esc, the stored shortcut and Quit. In KWin's Wayland session the
// cases without the overlay run, with the windows as KWin has them.

#include "kwintestdesktop.h"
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
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <xcb/xcb.h>

namespace
{
const QString serviceName = QStringLiteral("org.kde.vistrel");
constexpr int startTimeoutMs = 15000;
const QStringList captureActionId{QStringLiteral("vistrel"), QStringLiteral("capture"), QStringLiteral("Vistrel"), QStringLiteral("Capture desktop")};

struct MenuEntry {
    int id = 0;
    QString type;
    QString label;
    bool submenu = false;
};

QList<MenuEntry> readMenuChildren(const QDBusArgument &layout)
{
    QList<MenuEntry> entries;
    int id;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id >> properties;
    layout.beginArray();
    while (!layout.atEnd()) {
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
        entries << entry;
    }
    layout.endArray();
    layout.endStructure();
    return entries;
}

// Whether the picture shows the part somewhere, pixel for pixel.
bool contains(const QImage &picture, const QImage &part)
{
    for (int y = 0; y + part.height() <= picture.height(); ++y) {
        for (int x = 0; x + part.width() <= picture.width(); ++x) {
            if (picture.pixel(x, y) == part.pixel(0, 0) && picture.copy(x, y, part.width(), part.height()) == part) {
                return true;
            }
        }
    }
    return false;
}

// The desktop as the overlay shows it outside the choice: in grey, the veil over it.
QImage veiled(const QImage &desktop)
{
    QImage image(desktop.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(0, 0, desktop.convertToFormat(QImage::Format_Grayscale8));
    painter.fillRect(image.rect(), QColor(0, 0, 0, 160));
    return image;
}

// The pixels of a and b (of one size) whose colours differ by more than one
// step, outside leftOut.
int differingOutside(const QImage &a, const QImage &b, const QRegion &leftOut)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const bool near =
                qAbs(qRed(lineA[x]) - qRed(lineB[x])) <= 1 && qAbs(qGreen(lineA[x]) - qGreen(lineB[x])) <= 1 && qAbs(qBlue(lineA[x]) - qBlue(lineB[x])) <= 1;
            if (!near && !leftOut.contains(QPoint(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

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
        stop();
    }

    void start(const QStringList &arguments = {}, const QString &standardErrorFile = QString())
    {
        process.setStandardOutputFile(logDir + QStringLiteral("/vistrel.out"), QIODevice::Append);
        process.setStandardErrorFile(standardErrorFile.isEmpty() ? logDir + QStringLiteral("/vistrel.err") : standardErrorFile, QIODevice::Append);
        process.start(QStringLiteral(VISTREL_BINARY), arguments);
    }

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
        if (process.state() == QProcess::NotRunning) {
            return;
        }
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        (void)QTest::qWaitFor(
            [] {
                return !QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
            },
            5000);
    }

    QProcess process;

private:
    QString logDir;
};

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
    void secondStartWithAMistakeSaysSoAndChangesNothing_data();
    void secondStartWithAMistakeSaysSoAndChangesNothing();
    void delayedSecondStartCountsDownInTheTray();
    void captureIntoAFileLeavesTheRunningEditorAlone();
    void quitAsksFirstThenAboutAnUnsavedImage_data();
    void quitAsksFirstThenAboutAnUnsavedImage();

private:
    std::unique_ptr<VistrelProcess> startInstance(const QStringList &arguments = {});
    int runSecondStart(const QStringList &arguments, QString *standardError = nullptr);
    bool overlayMapped();
    bool waitOverlay(bool mapped, int timeoutMs = 5000);
    void sendKeys(const QStringList &keys);
    bool pressUntilOverlay(const QString &keys, bool mapped, int attempts, int waitMs);
    QString trayItemService();
    QList<MenuEntry> trayMenu(QString *service, QString *menuPath);
    QList<xcb_window_t> viewableTopLevels();
    QList<WId> windowsNamed(qint64 pid, const QString &name);
    bool waitWindowNamed(qint64 pid, const QString &name, int timeoutMs = 5000);
    QImage grabWindowNamed(qint64 pid, const QString &name);
    void keyToWindowNamed(qint64 pid, const QString &name, const QString &key);
    bool clickQuit();
    // The shown top-level windows, as ids that compare.
    QStringList shownWindows();
    QSize desktopSize();
    // The overlay is not shown in a Wayland session.
    bool overlayOffered() const;
    // In a Wayland session, KWin's windows of pid whose caption holds name.
    QVector<TestDesktop::Window> waylandWindowsNamed(qint64 pid, const QString &name);

    // Inside the session folder, which the session removes at its end.
    QTemporaryDir logDir{qEnvironmentVariable("VISTREL_TEST_SESSION") + QStringLiteral("/applicationtest-XXXXXX")};
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;
    // Set in KWin's Wayland session only.
    std::unique_ptr<KWinTestDesktop> wayland;
};

void ApplicationTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("VISTREL_TEST_SESSION"), "run inside scripts/test-session.sh");
    QVERIFY(logDir.isValid());
    qInfo() << "program output in" << logDir.path();
    connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value());
    if (TestDesktop::isWaylandSession()) {
        wayland = std::make_unique<KWinTestDesktop>();
        QVERIFY(wayland->isValid());
    }
}

bool ApplicationTest::overlayOffered() const
{
    return !wayland;
}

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
        ids.sort();
        return ids;
    }
    const QList<xcb_window_t> windows = viewableTopLevels();
    for (xcb_window_t window : windows) {
        ids << QString::number(window);
    }
    return ids;
}

QSize ApplicationTest::desktopSize()
{
    if (wayland) {
        return wayland->rect().size();
    }
    return QSize(screen->width_in_pixels, screen->height_in_pixels);
}

void ApplicationTest::cleanup()
{
    sendKeys({QStringLiteral("Escape")});
    (void)QTest::qWaitFor(
        [] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
        },
        100);
}

std::unique_ptr<VistrelProcess> ApplicationTest::startInstance(const QStringList &arguments)
{
    auto instance = std::make_unique<VistrelProcess>(logDir.path());
    instance->start(arguments);
    if (!instance->waitRegistered()) {
        return nullptr;
    }
    return instance;
}

int ApplicationTest::runSecondStart(const QStringList &arguments, QString *standardError)
{
    VistrelProcess second(logDir.path());
    const QString errors = logDir.filePath(QStringLiteral("second-start.err"));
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
    return second.process.exitStatus() == QProcess::NormalExit ? second.process.exitCode() : -2;
}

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
        // A window of the program over the whole desktop.
        const QVector<TestDesktop::Window> all = wayland->windows();
        return std::any_of(all.cbegin(), all.cend(), [this](const TestDesktop::Window &window) {
            return window.frame == QRect(QPoint(0, 0), desktopSize());
        });
    }
    for (xcb_window_t window : viewableTopLevels()) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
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

bool ApplicationTest::waitOverlay(bool mapped, int timeoutMs)
{
    return QTest::qWaitFor(
        [this, mapped] {
            return overlayMapped() == mapped;
        },
        timeoutMs);
}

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
    for (int attempt = 0; attempt < attempts; ++attempt) {
        sendKeys({keys});
        if (waitOverlay(mapped, waitMs)) {
            return true;
        }
    }
    return false;
}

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
            service = items.last().section(QLatin1Char('/'), 0, 0);
            return true;
        },
        startTimeoutMs);
    return service;
}

QList<MenuEntry> ApplicationTest::trayMenu(QString *service, QString *menuPath)
{
    *service = trayItemService();
    QDBusInterface item(*service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
    *menuPath = item.property("Menu").value<QDBusObjectPath>().path();
    QDBusInterface menu(*service, *menuPath, QStringLiteral("com.canonical.dbusmenu"));
    QDBusMessage reply = menu.call(QStringLiteral("GetLayout"), 0, 1, QStringList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        return {};
    }
    return readMenuChildren(reply.arguments().at(1).value<QDBusArgument>());
}

void ApplicationTest::firstStartWithCaptureShowsOverlay()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    PlainXConnection x;
    const QRect screenRect = x.rootRect();
    const QPoint pointer = screenRect.center();
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
    // A compositing window manager may show the window only a few frames later.
    const QRect corner(window.mapToGlobal(QPoint(0, 0)), QSize(64, 64));
    QImage desktop;
    QVERIFY(QTest::qWaitFor(
        [&] {
            desktop = x.readStill(screenRect).convertToFormat(QImage::Format_RGB32);
            return desktop.copy(corner) == pattern(corner.size());
        },
        5000));
    const QImage expected = veiled(desktop);

    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    QVERIFY(waitOverlay(true));
    // The whole desktop in grey under the veil, but for the instructions box
    // and the cross lines through the pointer; the box holds its text.
    const QRegion leftOut = QRegion(0, 0, 700, 110) + QRegion(pointer.x() - 3, 0, 7, screenRect.height()) + QRegion(0, pointer.y() - 3, screenRect.width(), 7);
    QImage shown;
    int differing = -1;
    const bool painted = QTest::qWaitFor(
        [&] {
            shown = x.read(screenRect);
            differing = differingOutside(shown.convertToFormat(QImage::Format_RGB32), expected, leftOut);
            return differing == 0 && lightPixels(shown, QRect(20, 20, 300, 40)) > 100;
        },
        5000);
    QVERIFY2(painted,
             qPrintable(QStringLiteral("%1 pixels differ from the veiled desktop, %2 light pixels in the instructions")
                            .arg(differing)
                            .arg(lightPixels(shown, QRect(20, 20, 300, 40)))));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
    QCOMPARE(instance->process.state(), QProcess::Running);
}

void ApplicationTest::firstStartWithCaptureComesUpInTheTray()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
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
    QTest::qWait(300);
    const QStringList before = shownWindows();
    QCOMPARE(runSecondStart({}), 0);
    QTest::qWait(500);
    QVERIFY(!overlayMapped());
    QCOMPARE(shownWindows(), before);
    QCOMPARE(instance->process.state(), QProcess::Running);
}

void ApplicationTest::secondStartWithCaptureShowsOverlay()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    auto instance = startInstance();
    QVERIFY(instance);
    QCOMPARE(runSecondStart({QStringLiteral("--capture")}), 0);
    QVERIFY(waitOverlay(true));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
}

void ApplicationTest::escapeEndsCaptureAndNextRequestWorks()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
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
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    auto instance = startInstance();
    QVERIFY(instance);
    // The daemon may miss a press that comes right after the shortcut was registered.
    QVERIFY(pressUntilOverlay(QStringLiteral("super+Print"), true, 10, 1000));
    sendKeys({QStringLiteral("Escape")});
    QVERIFY(waitOverlay(false));
}

void ApplicationTest::trayActivationShowsOverlay()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    auto instance = startInstance();
    QVERIFY(instance);
    const QString service = trayItemService();
    QVERIFY(!service.isEmpty());
    QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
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
    QStringList shape;
    for (const MenuEntry &entry : entries) {
        if (entry.type == QLatin1String("separator")) {
            shape << QStringLiteral("-");
        } else {
            shape << plainLabel(entry.label) + (entry.submenu ? QStringLiteral(">") : QString());
        }
    }
    // The item heads the menu with a section titled with the program's name.
    const QStringList expected{
        QStringLiteral("-"),
        QStringLiteral("Open..."),
        QStringLiteral("Capture Full Screen"),
        QStringLiteral("Capture Active Window"),
        QStringLiteral("-"),
        QStringLiteral("Configure Vistrel..."),
        QStringLiteral("Configure Keyboard Shortcuts..."),
        QStringLiteral("-"),
        QStringLiteral("Help>"),
        QStringLiteral("-"),
        QStringLiteral("Quit"),
    };
    QCOMPARE(shape.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
}

void ApplicationTest::storedShortcutWins()
{
    if (!overlayOffered()) {
        QSKIP("the overlay is not offered in a Wayland session");
    }
    const int metaShiftS = int(Qt::META | Qt::SHIFT | Qt::Key_S);
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    {
        auto instance = startInstance();
        QVERIFY(instance);
        QDBusReply<QList<int>> initial = daemon.call(QStringLiteral("shortcut"), captureActionId);
        QVERIFY2(initial.isValid(), qPrintable(initial.error().message()));
        QCOMPARE(initial.value(), QList<int>{int(Qt::META | Qt::Key_Print)});
        const QDBusMessage changed = daemon.call(QStringLiteral("setForeignShortcut"), captureActionId, QVariant::fromValue(QList<int>{metaShiftS}));
        QCOMPARE(changed.type(), QDBusMessage::ReplyMessage);
    }
    auto restarted = startInstance();
    QVERIFY(restarted);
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
    const QStringList before = shownWindows();
    QVERIFY(clickQuit());

    // A confirmation comes up and the program waits for it.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return shownWindows().size() > before.size();
        },
        5000));
    QVERIFY(!instance->process.waitForFinished(500));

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
    QVERIFY(!overlayMapped());
}

void ApplicationTest::activeWindowCaptureShowsTheWindowInTheEditor()
{
    auto desktop = TestDesktop::create();
    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    auto instance = startInstance();
    QVERIFY(instance);
    QVERIFY(desktop->activate(&window));
    QCOMPARE(runSecondStart({QStringLiteral("--active-window"), QStringLiteral("--client-only")}), 0);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    // The editor shows the window's pixels, its whole picture at this size.
    const QImage part = pattern(window.size()).copy(QRect(QPoint(10, 10), QPoint(window.width() - 11, window.height() - 11)));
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
                               << QStringLiteral("vistrel: Choose only one of --capture, --fullscreen, --current-screen and --active-window.");
    QTest::newRow("delay that is no number") << QStringList{QStringLiteral("--capture"), QStringLiteral("--delay"), QStringLiteral("later")}
                                             << QStringLiteral("vistrel: --delay needs a number of seconds from 0 to 86400, not \"later\".");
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
    QCOMPARE(runSecondStart({QStringLiteral("--delay"), QStringLiteral("2"), QStringLiteral("--fullscreen")}), 0);
    QTRY_COMPARE(trayToolTipSubTitle(service), QStringLiteral("Capturing in 2 seconds; left click to cancel"));
    QTRY_COMPARE(trayToolTipSubTitle(service), QStringLiteral("Capturing in 1 second; left click to cancel"));
    QVERIFY(windowsNamed(instance->process.processId(), QStringLiteral("Editor")).isEmpty());
    QVERIFY(waitWindowNamed(instance->process.processId(), QStringLiteral("Editor"), 5000));
    QCOMPARE(trayToolTipSubTitle(service), QStringLiteral("Left click to start grabbing the screen"));
}

void ApplicationTest::captureIntoAFileLeavesTheRunningEditorAlone()
{
    auto instance = startInstance({QStringLiteral("--fullscreen")});
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Editor")));
    QTest::qWait(500);
    const QImage editorBefore = grabWindowNamed(pid, QStringLiteral("Editor"));
    QVERIFY(!editorBefore.isNull());
    const QStringList before = shownWindows();

    const QString file = logDir.filePath(QStringLiteral("into-file.png"));
    QCOMPARE(runSecondStart({QStringLiteral("--fullscreen"), QStringLiteral("--output"), file}), 0);
    QVERIFY(QImage(file).size() == desktopSize());
    QTest::qWait(500);
    QCOMPARE(shownWindows(), before);
    QCOMPARE(grabWindowNamed(pid, QStringLiteral("Editor")), editorBefore);
    QCOMPARE(instance->process.state(), QProcess::Running);
}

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
        return windows.size() == 1 ? wayland->read(windows.first().client) : QImage();
    }
    const QList<WId> windows = windowsNamed(pid, name);
    if (windows.size() != 1) {
        return QImage();
    }
    return QGuiApplication::primaryScreen()->grabWindow(windows.first()).toImage().convertToFormat(QImage::Format_RGB32);
}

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
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window), QStringLiteral("key"), key});
    }
}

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
        QSKIP("the overlay is not offered in a Wayland session");
    }

    PatternWindow window;
    QVERIFY(window.showAt(QPoint(150, 150)));
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));

    auto instance = startInstance({QStringLiteral("--capture")});
    QVERIFY(instance);
    const qint64 pid = instance->process.processId();
    QVERIFY(waitOverlay(true));
    // The overlay takes the pointer and the keyboard right after it is mapped.
    QTest::qWait(300);
    const QPoint from = origin + QPoint(40, 40);
    const QPoint to = origin + QPoint(280, 220);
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
    window.hide();

    QVERIFY(clickQuit());
    QVERIFY(waitWindowNamed(pid, QStringLiteral("Quit")));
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
    QVERIFY(!instance->process.waitForFinished(1000));
    QVERIFY(!waitWindowNamed(pid, QStringLiteral("Quit"), 300));
    QVERIFY(!waitWindowNamed(pid, QStringLiteral("Save image"), 300));
    // The editor still shows the captured pixels: a part of the region lies in its window.
    const QImage part = pattern(QSize(300, 240)).copy(QRect(QPoint(50, 50), QPoint(270, 210)));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return contains(grabWindowNamed(pid, QStringLiteral("Editor")), part);
        },
        3000));
}

QTEST_MAIN(ApplicationTest)

#include "applicationtest.moc"
