// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The program as installed by `cmake --install --prefix PREFIX`, in a session
// whose data folders start with PREFIX/share: the files are where the KDE
// libraries look, and the installed program starts from the global shortcut,
// shows its tray item and answers the shortcut while it runs. This process
// links none of the program's code, so no compiled-in resource can stand in
// for an installed file.

#include <KIconLoader>
#include <KNotification>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <xcb/xcb.h>

#include <csignal>

namespace
{
// Set by the build to the folder the install fixture filled. Paths that the libraries find are
// held against it with inPrefix().
const QString prefix = QStringLiteral(VISTREL_INSTALL_PREFIX);
const QString serviceName = QStringLiteral("org.kde.vistrel");

// A file that cannot be opened gives a null string and no error, so to the caller it looks like an
// empty file.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Both paths are made canonical, so a symbolic link on the way does not matter. The added slash
// keeps /tmp/inst2/share from counting as inside /tmp/inst. An empty path, which the lookups
// return when they find nothing, is refused at once.
bool inPrefix(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).canonicalFilePath().startsWith(QFileInfo(prefix).canonicalFilePath() + QLatin1Char('/'));
}
}

// The slots run in the order of their declaration, and the last two belong together. The shortcut
// test has the session start the program and stores its process id in startedPid; the full-screen
// test needs that running program, and cleanupTestCase() ends it. The tests before them look at
// installed files, icons, one notification and the --version answer, and need no running instance.
// Keys are pressed with xdotool, and the overlay is looked for over an X connection of the test's
// own.
class InstallTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void filesAreWhereTheLibrariesLook_data();
    void filesAreWhereTheLibrariesLook();
    void iconsComeFromThePrefix_data();
    void iconsComeFromThePrefix();
    void everyLoggingCategoryIsListed();
    void notificationArrivesThroughTheInstalledFile();
    void entriesAgreeWithTheProgram();
    void shortcutStartsTheInstalledProgramAndReachesIt();
    void fullScreenShortcutReachesTheInstalledProgram();

private:
    bool overlayMapped();
    bool pressUntilOverlay(const QString &keys, bool mapped);
    qint64 programPid();

    xcb_connection_t *connection = nullptr;
    // Points into data that belongs to the connection: it must not be freed, and it is valid only
    // until the connection is closed.
    xcb_screen_t *screen = nullptr;
    // Stays 0 until the shortcut test has found the program on the bus; both cleanupTestCase() and
    // the full-screen test check for that.
    qint64 startedPid = 0;
};

void InstallTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("VISTREL_TEST_SESSION"), "run inside scripts/test-session.sh with VISTREL_TEST_DATA_DIRS=PREFIX/share");
    // The prefix has to come first, not just be somewhere in the list: an earlier folder would win
    // the lookup, and the files of another installation would be tested.
    QVERIFY2(qEnvironmentVariable("XDG_DATA_DIRS").startsWith(prefix + QStringLiteral("/share")), "the session's data folders start with the prefix");
    QVERIFY2(QFileInfo(prefix + QStringLiteral("/bin/vistrel")).isExecutable(), "installed by the install fixture");
    // The display comes from DISPLAY. xcb_connect() does not return null on failure but a
    // connection with its error set, which has to be asked for and still has to be disconnected.
    connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

void InstallTest::cleanupTestCase()
{
    // Started by D-Bus activation, so not a child of this test: ended by its id.
    if (startedPid > 0) {
        ::kill(pid_t(startedPid), SIGTERM);
    }
    // Null when initTestCase() stopped at one of the checks before the connection was made.
    if (connection) {
        xcb_disconnect(connection);
    }
}

void InstallTest::filesAreWhereTheLibrariesLook_data()
{
    // The location travels through the table as an int, which needs no metatype, and is cast back
    // in the test.
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("name");
    QTest::newRow("notification file") << int(QStandardPaths::GenericDataLocation) << QStringLiteral("knotifications5/vistrel.notifyrc");
    QTest::newRow("desktop file") << int(QStandardPaths::ApplicationsLocation) << QStringLiteral("org.kde.vistrel.desktop");
    QTest::newRow("global-shortcut registration") << int(QStandardPaths::GenericDataLocation) << QStringLiteral("kglobalaccel/org.kde.vistrel.desktop");
    QTest::newRow("AppStream file") << int(QStandardPaths::GenericDataLocation) << QStringLiteral("metainfo/org.kde.vistrel.metainfo.xml");
    QTest::newRow("D-Bus service") << int(QStandardPaths::GenericDataLocation) << QStringLiteral("dbus-1/services/org.kde.vistrel.service");
    QTest::newRow("logging categories") << int(QStandardPaths::GenericDataLocation) << QStringLiteral("qlogging-categories5/vistrel.categories");
}

void InstallTest::filesAreWhereTheLibrariesLook()
{
    QFETCH(int, location);
    QFETCH(QString, name);
    // locate() returns the first match, with the user's own data folder searched before those of
    // XDG_DATA_DIRS. A hit outside the prefix therefore means that another copy hides the
    // installed one.
    const QString found = QStandardPaths::locate(QStandardPaths::StandardLocation(location), name);
    QVERIFY2(inPrefix(found), qPrintable(QStringLiteral("%1 found at \"%2\"").arg(name, found)));
}

void InstallTest::iconsComeFromThePrefix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("group");
    QTest::newRow("application icon") << QStringLiteral("org.kde.vistrel") << int(KIconLoader::Desktop);
    for (const char *tool : {"arrow", "box", "ellipse", "text", "number", "pixelate"}) {
        // The tool name completes the icon name, so "arrow" asks for toolbox_arrow.
        const QString name = QStringLiteral("toolbox_") + QLatin1String(tool);
        QTest::newRow(qPrintable(name)) << name << int(KIconLoader::Small);
    }
}

void InstallTest::iconsComeFromThePrefix()
{
    QFETCH(QString, name);
    QFETCH(int, group);
    // The last argument allows an empty result. Without it a missing icon would give the path of
    // the "unknown" icon, and the failure message would show that misleading path.
    const QString path = KIconLoader::global()->iconPath(name, group, true);
    QVERIFY2(inPrefix(path), qPrintable(QStringLiteral("%1 found at \"%2\"").arg(name, path)));
    // Here too the last argument asks for a null pixmap when the icon is missing; otherwise the
    // "unknown" icon would be loaded and the null check below could not fail for that reason.
    const QPixmap pixmap = KIconLoader::global()->loadIcon(name, KIconLoader::Group(group), 32, KIconLoader::DefaultState, {}, nullptr, true);
    QVERIFY(!pixmap.isNull());
    QVERIFY(pixmap.toImage().convertToFormat(QImage::Format_ARGB32) != QImage(pixmap.size(), QImage::Format_ARGB32));
}

void InstallTest::everyLoggingCategoryIsListed()
{
    const QString listed = readAll(QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("qlogging-categories5/vistrel.categories")));
    QStringList declared;
    // Takes the word after CATEGORY_NAME if it begins with "vistrel."; the group captures the name
    // without the keyword.
    const QRegularExpression categoryName(QStringLiteral("CATEGORY_NAME\\s+(vistrel\\.\\S+)"));
    // A subsystem that is not in this list is not checked, so a new source folder with categories
    // has to be added. A folder whose CMakeLists.txt cannot be read adds no names.
    for (const char *subsystem : {"shell", "grabber", "editor", "canvas", "items", "toolkit", "settings"}) {
        const QString cmake = readAll(QStringLiteral(VISTREL_SOURCE_DIR "/src/") + QLatin1String(subsystem) + QStringLiteral("/CMakeLists.txt"));
        for (auto match = categoryName.globalMatch(cmake); match.hasNext();) {
            declared << match.next().captured(1);
        }
    }
    // Proves that the pattern found something; with no names the loop below would have nothing to
    // check and pass.
    QVERIFY(declared.contains(QStringLiteral("vistrel.shell")));
    for (const QString &category : std::as_const(declared)) {
        // With MultilineOption, ^ matches at the start of each line. The space after the name
        // keeps a line for vistrel.shell.extra from standing in for vistrel.shell, and \S asks for
        // some text behind it. escape() makes the dots match only dots.
        QVERIFY2(listed.contains(QRegularExpression(QStringLiteral("^%1 \\S").arg(QRegularExpression::escape(category)), QRegularExpression::MultilineOption)),
                 qPrintable(category));
    }
}

void InstallTest::notificationArrivesThroughTheInstalledFile()
{
    // Without a notifyrc KNotification sends nothing; this process has only the installed one.
    QFile recorded(qEnvironmentVariable("VISTREL_TEST_NOTIFICATIONS"));
    // The last argument names the component and so picks vistrel.notifyrc; by default
    // KNotification would look for a file named after this test process. The body text is what the
    // search below recognises the record by.
    KNotification::event(QStringLiteral("imagesaved"),
                         QStringLiteral("Vistrel"),
                         QStringLiteral("install check"),
                         QString(),
                         nullptr,
                         KNotification::CloseOnTimeout,
                         QStringLiteral("vistrel"));
    QJsonObject notification;
    // The file holds one JSON object per line and is read from the start in each round. A line
    // that is only half written, or the empty piece after the last line break, parses to an empty
    // object, has no body and is passed over until a later round.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!recorded.open(QIODevice::ReadOnly)) {
                // A file that cannot be opened, for instance because it does not exist yet, counts
                // as "not yet" and not as a failure.
                return false;
            }
            const QList<QByteArray> lines = recorded.readAll().split('\n');
            recorded.close();
            for (const QByteArray &line : lines) {
                const QJsonObject record = QJsonDocument::fromJson(line).object();
                if (record.value(QStringLiteral("body")).toString() == QLatin1String("install check")) {
                    notification = record;
                    return true;
                }
            }
            return false;
        },
        5000));
    const QSettings notifyrc(QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("knotifications5/vistrel.notifyrc")),
                             QSettings::IniFormat);
    // The first comparison ties the icon to the IconName key in the [Global] group of the file,
    // the second to the name itself; if both values were empty, the first alone would still pass.
    QCOMPARE(notification.value(QStringLiteral("app_icon")).toString(), notifyrc.value(QStringLiteral("Global/IconName")).toString());
    QCOMPARE(notification.value(QStringLiteral("app_icon")).toString(), QStringLiteral("org.kde.vistrel"));
    QCOMPARE(notification.value(QStringLiteral("hints")).toObject().value(QStringLiteral("x-kde-eventId")).toString(), QStringLiteral("imagesaved"));
}

void InstallTest::entriesAgreeWithTheProgram()
{
    // The INI reader of QSettings also copes with desktop files: the part before the slash is the
    // group and the part after it the key, so "Desktop Action capture/Exec" is the Exec line under
    // [Desktop Action capture].
    QSettings desktop(prefix + QStringLiteral("/share/applications/org.kde.vistrel.desktop"), QSettings::IniFormat);
    QCOMPARE(desktop.value(QStringLiteral("Desktop Entry/Exec")).toString(), QStringLiteral("vistrel"));
    QCOMPARE(desktop.value(QStringLiteral("Desktop Entry/Icon")).toString(), QStringLiteral("org.kde.vistrel"));
    QCOMPARE(desktop.value(QStringLiteral("Desktop Action capture/Exec")).toString(), QStringLiteral("vistrel --capture"));
    QCOMPARE(desktop.value(QStringLiteral("Desktop Action capture-fullscreen/Exec")).toString(), QStringLiteral("vistrel --fullscreen"));
    QCOMPARE(desktop.value(QStringLiteral("Desktop Action capture-active-window/Exec")).toString(), QStringLiteral("vistrel --active-window"));
    // The shortcut daemon reads its own copy of the desktop file, so an edit to one of the two
    // must reach the other as well.
    QCOMPARE(readAll(prefix + QStringLiteral("/share/kglobalaccel/org.kde.vistrel.desktop")),
             readAll(prefix + QStringLiteral("/share/applications/org.kde.vistrel.desktop")));
    QSettings service(prefix + QStringLiteral("/share/dbus-1/services/org.kde.vistrel.service"), QSettings::IniFormat);
    // Unlike the desktop entries, the service gives the full path, so D-Bus starts the installed
    // command whatever PATH holds.
    QCOMPARE(service.value(QStringLiteral("D-BUS Service/Exec")).toString(), prefix + QStringLiteral("/bin/vistrel"));

    // The one version: CMake's, in the program and in the AppStream release.
    QProcess version;
    version.start(prefix + QStringLiteral("/bin/vistrel"), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(version.readAllStandardOutput()).trimmed(), QStringLiteral("vistrel " VISTREL_VERSION));
    QXmlStreamReader metainfo(readAll(prefix + QStringLiteral("/share/metainfo/org.kde.vistrel.metainfo.xml")));
    QString released;
    QString bugTracker;
    while (!metainfo.atEnd()) {
        if (metainfo.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // The isEmpty() check keeps the first release in the file and ignores older ones below it,
        // so the current version has to stand at the top.
        if (metainfo.name() == QLatin1String("release") && released.isEmpty()) {
            released = metainfo.attributes().value(QStringLiteral("version")).toString();
        } else if (metainfo.name() == QLatin1String("url") && metainfo.attributes().value(QStringLiteral("type")) == QLatin1String("bugtracker")) {
            bugTracker = metainfo.readElementText();
        }
    }
    // atEnd() also becomes true after a parse error, so the loop ends the same way for a broken or
    // an empty text; only hasError() tells the difference.
    QVERIFY(!metainfo.hasError());
    QCOMPARE(released, QStringLiteral(VISTREL_VERSION));
    QVERIFY(bugTracker.startsWith(QLatin1String("https://")));
}

void InstallTest::shortcutStartsTheInstalledProgramAndReachesIt()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // With an instance already on the bus, the first press would say nothing about whether the
    // shortcut can start the program.
    QVERIFY(!bus->isServiceRegistered(serviceName).value());

    // The daemon knows the shortcut from the installed registration alone.
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    // The daemon names an action by four strings: component, action and the display texts of both,
    // which are left empty here.
    const QDBusReply<QList<int>> keys =
        daemon.call(QStringLiteral("shortcut"), QStringList{QStringLiteral("org.kde.vistrel.desktop"), QStringLiteral("capture"), QString(), QString()});
    QVERIFY2(keys.isValid(), qPrintable(keys.error().message()));
    // A shortcut travels as one int per key, with the modifiers combined into the key code, so
    // Meta+Print is a list of a single number.
    QCOMPARE(keys.value(), QList<int>{int(Qt::META | Qt::Key_Print)});

    // Nothing runs: the press starts the installed program, which captures.
    QVERIFY(pressUntilOverlay(QStringLiteral("super+Print"), true));
    // Stored as soon as the overlay has shown, so that cleanupTestCase() can end the program even
    // when a later check in this test fails.
    startedPid = programPid();
    QVERIFY(startedPid > 0);
    // D-Bus ran the command, which became the installed program.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(startedPid)).canonicalFilePath(),
             QFileInfo(QStringLiteral(VISTREL_INSTALLED_PROGRAM)).canonicalFilePath());
    QVERIFY(pressUntilOverlay(QStringLiteral("Escape"), false));

    // Its tray item, with an icon the installed theme folders have.
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.freedesktop.DBus.Properties"));
    QString item;
    // The item registers some time after the start, so the list is polled. An entry such as
    // ":1.42/StatusNotifierItem" is cut at its first slash, and the process id behind ":1.42" is
    // compared with startedPid, which passes over the items of other programs.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QDBusReply<QDBusVariant> reply =
                watcher.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"));
            const QStringList items = reply.value().variant().toStringList();
            for (const QString &entry : items) {
                const QString owner = entry.section(QLatin1Char('/'), 0, 0);
                if (bus->servicePid(owner).value() == startedPid) {
                    item = owner;
                }
            }
            return !item.isEmpty();
        },
        10000));
    QDBusInterface trayItem(item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
    const QString iconName = trayItem.property("IconName").toString();
    // The path only has to exist and need not lie in the prefix, since the icon may also come from
    // another theme folder of the session.
    QVERIFY2(!KIconLoader::global()->iconPath(iconName, KIconLoader::Panel, true).isEmpty(), qPrintable(iconName));

    // Running, the same press reaches it over D-Bus.
    QVERIFY(pressUntilOverlay(QStringLiteral("super+Print"), true));
    // The same process id as before: the running instance took the press and no second one
    // replaced it.
    QCOMPARE(programPid(), startedPid);
    QVERIFY(pressUntilOverlay(QStringLiteral("Escape"), false));
}

void InstallTest::fullScreenShortcutReachesTheInstalledProgram()
{
    // Run on its own, without the test before it, this one stops here.
    QVERIFY2(startedPid > 0, "started by the shortcut test");
    // No default key: the user gives it one.
    const QStringList action{QStringLiteral("org.kde.vistrel.desktop"), QStringLiteral("capture-fullscreen"), QString(), QString()};
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    const QDBusReply<QList<int>> keys = daemon.call(QStringLiteral("shortcut"), action);
    QVERIFY2(keys.isValid(), qPrintable(keys.error().message()));
    // A valid reply with an empty list: the daemon answered, and no key is set for the action.
    QCOMPARE(keys.value(), QList<int>());
    // Sets the key of an action that belongs to another component than the caller. Only the type
    // of the answer is checked, as a refused call would come back as an ErrorMessage.
    QCOMPARE(daemon.call(QStringLiteral("setForeignShortcut"), action, QVariant::fromValue(QList<int>{int(Qt::META | Qt::SHIFT | Qt::Key_F)})).type(),
             QDBusMessage::ReplyMessage);

    // xdotool search exits with 0 when at least one window matches. With --all a window has to
    // meet the conditions together: visible, owned by the started program and with "Editor" in its
    // title, so an editor of another process does not count.
    const auto editorShown = [this] {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"),
                      QStringLiteral("--all"),
                      QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"),
                      QString::number(startedPid),
                      QStringLiteral("--name"),
                      QStringLiteral("Editor")});
        search.waitForFinished();
        return search.exitCode() == 0;
    };
    // A press can get lost, so up to ten are sent. The editor is looked for before each one,
    // because a press too many would take another picture. The result of the wait can be dropped,
    // as the loop condition asks again.
    for (int attempt = 0; attempt < 10 && !editorShown(); ++attempt) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("super+shift+f")});
        (void)QTest::qWaitFor(editorShown, 1500);
    }
    QVERIFY(editorShown());
    QCOMPARE(programPid(), startedPid);
}

// Goes from the well-known name to the unique name of its owner and from there to the process id.
// Without an owner the result is 0, which no real program has.
qint64 InstallTest::programPid()
{
    const QString owner = QDBusConnection::sessionBus().interface()->serviceOwner(serviceName).value();
    return owner.isEmpty() ? 0 : qint64(QDBusConnection::sessionBus().interface()->servicePid(owner).value());
}

// Knows the overlay by its form, not by a title: a viewable override-redirect window of exactly
// the screen's size. On a 1920x1080 screen a 1920x40 panel does not count. Window managers leave
// override-redirect windows unframed, so looking at the direct children of the root window is
// enough.
bool InstallTest::overlayMapped()
{
    bool mapped = false;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    if (!tree) {
        return false;
    }
    // Points into tree, so it may be used only until tree is freed.
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !mapped; ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[i]), nullptr);
        // A window can vanish between the list of children and these two requests. Its replies are
        // then null, it counts as no match, and free() below accepts the null pointers.
        mapped = attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE && attributes->override_redirect
            && geometry->width == screen->width_in_pixels && geometry->height == screen->height_in_pixels;
        free(attributes);
        free(geometry);
    }
    free(tree);
    return mapped;
}

// The daemon may miss a press that comes right after a shortcut was registered.
bool InstallTest::pressUntilOverlay(const QString &keys, bool mapped)
{
    // The first press gets 8 seconds, since the program may have to be started for it, and the
    // other nine get 1.5 seconds each: about 21.5 seconds before the call gives up.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The key goes out before the state is first looked at, so a call sends at least one press
        // even if the overlay is already as wanted. With mapped false the function waits for the
        // overlay to go away.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        if (QTest::qWaitFor(
                [&] {
                    return overlayMapped() == mapped;
                },
                attempt == 0 ? 8000 : 1500)) {
            return true;
        }
    }
    return false;
}

// Creates a GUI application, which the QPixmap in iconsComeFromThePrefix() cannot do without.
QTEST_MAIN(InstallTest)

#include "installtest.moc"
