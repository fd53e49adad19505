// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The real program under the pseudo-language "x-test", whose catalogue the
// fixture makes from a fresh extraction (Messages.sh): texts of the code and
// of the form show translated, so a broken extraction or translation domain
// fails here.

#include "traytooltip.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cstring>

#include <xcb/xcb.h>

namespace
{
// The bus name the started program registers; initTestCase takes its appearance as the sign that
// the program is up.
const QString serviceName = QStringLiteral("org.kde.vistrel");
// Set by the build. Its share folder has the usual layout of a data folder, so it can be put in
// front of XDG_DATA_DIRS.
const QString catalogueFolder = QStringLiteral(VISTREL_TEST_CATALOGUE);

}

// Starts the program once and reads its texts from outside: the tooltip over D-Bus, the help text
// from a second process's output, and the editor title from X11 window properties. The
// pseudo-language puts "xx" around each translated text, so a text without the marks came through
// untranslated. The started program has to run until the last test, since the editor is looked for
// among its windows.
class TranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void trayToolTipIsTranslated();
    void aboutDataIsTranslated();
    void editorTitleFromTheFormIsTranslated();

private:
    QStringList windowNamesOf(qint64 pid);
    void xdotool(const QStringList &arguments);

    // The long-running instance. Its environment is also used for the --help run.
    QProcess program;
    // A connection of the test's own, since a guiless test has no Qt platform connection to X11.
    // cleanupTestCase closes it.
    xcb_connection_t *connection = nullptr;
};

void TranslationTest::initTestCase()
{
    // The variable marks the test session and also names the folder for the log files below.
    QVERIFY2(qEnvironmentVariableIsSet("VISTREL_TEST_SESSION"), "run inside scripts/test-session.sh");
    QVERIFY2(QFileInfo::exists(catalogueFolder + QStringLiteral("/share/locale/x-test/LC_MESSAGES/vistrel.mo")), "made by the catalogue fixture");
    // xcb_connect does not return null on failure; the error has to be asked for, and even a
    // failed connection is released with xcb_disconnect.
    connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("x-test"));
    // The test catalogue comes first, so it wins over an installed one. Setting the variable
    // replaces the built-in default, so an unset value is filled in: the result is then the
    // catalogue's share folder, /usr/local/share and /usr/share.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                       catalogueFolder + QStringLiteral("/share:")
                           + environment.value(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share")));
    program.setProcessEnvironment(environment);
    const QString logs = qEnvironmentVariable("VISTREL_TEST_SESSION");
    program.setStandardOutputFile(logs + QStringLiteral("/translationtest-vistrel.out"));
    program.setStandardErrorFile(logs + QStringLiteral("/translationtest-vistrel.err"));
    program.start(QStringLiteral(VISTREL_BINARY), {});
    QVERIFY(QTest::qWaitFor(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
        },
        15000));
}

// Qt Test calls this even after initTestCase failed, so the program may not have started and the
// connection may still be null.
void TranslationTest::cleanupTestCase()
{
    program.terminate();
    // The program gets five seconds to end by itself before it is killed, so no instance stays
    // behind holding the bus name.
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    if (connection) {
        xcb_disconnect(connection);
    }
}

void TranslationTest::trayToolTipIsTranslated()
{
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.freedesktop.DBus.Properties"));
    QString subTitle;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QDBusReply<QDBusVariant> items =
                watcher.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"));
            const QStringList registered = items.value().variant().toStringList();
            if (registered.isEmpty()) {
                return false;
            }
            subTitle = trayToolTipSubTitle(registered.last().section(QLatin1Char('/'), 0, 0));
            return !subTitle.isEmpty();
        },
        10000));
    QCOMPARE(subTitle, QStringLiteral("xxLeft click to start grabbing the screenxx<br/>xxCapture shortcut: Meta+Printxx"));
}

void TranslationTest::aboutDataIsTranslated()
{
    QProcess help;
    // Without this environment the second process would print its help in the session's language.
    help.setProcessEnvironment(program.processEnvironment());
    help.start(QStringLiteral(VISTREL_BINARY), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(15000));
    const QString output = QString::fromUtf8(help.readAllStandardOutput());
    // One text is the program's description, the other the help of a command line option, so both
    // sources are covered.
    QVERIFY2(output.contains(QLatin1String("xxScreenshot grabber and editor for KDExx")), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("xxCaptures the desktopxx")), qPrintable(output));
}

// The second process only asks for the capture; the overlay and editor belong to the first
// instance, which has the translated environment.
void TranslationTest::editorTitleFromTheFormIsTranslated()
{
    QProcess second;
    second.start(QStringLiteral(VISTREL_BINARY), {QStringLiteral("--capture")});
    QVERIFY(second.waitForFinished(15000));
    // A rectangle dragged on the overlay and confirmed opens the editor.
    QTest::qWait(800);
    // Press at 200,200, pass through 320,300 and release at 420,380: a rectangle of about 220 by
    // 180 pixels. The stop on the way gives the overlay a move with the button held.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("mousedown"), QStringLiteral("1")});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("320"), QStringLiteral("300")});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("420"), QStringLiteral("380"), QStringLiteral("mouseup"), QStringLiteral("1")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QStringList names;
    QVERIFY(QTest::qWaitFor(
        [&] {
            names = windowNamesOf(program.processId());
            // The wait looks for the bare word, so an untranslated title ends it at once and the
            // comparison below shows the names found.
            return names.filter(QStringLiteral("Editor")).size() > 0;
        },
        10000));
    QVERIFY2(!names.filter(QStringLiteral("xxVistrel - Editorxx")).isEmpty(), qPrintable(names.join(QLatin1Char('|'))));
}

// The names of the viewable top-level client windows of the process, as the window manager shows them.
QStringList TranslationTest::windowNamesOf(qint64 pid)
{
    // Asks the server for the number of a name, creating it if needed. xcb replies are allocated
    // with malloc and belong to the caller, so the value is copied out before free; a missing
    // reply gives XCB_ATOM_NONE.
    auto atom = [this](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_atom_t clientList = atom("_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = atom("_NET_WM_PID");
    const xcb_atom_t wmName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    QStringList names;
    // The length is counted in units of 32 bits, so up to 1024 windows are read.
    xcb_get_property_reply_t *clients =
        xcb_get_property_reply(connection, xcb_get_property(connection, false, root, clientList, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    // An empty list lets the caller's wait simply ask again.
    if (!clients) {
        return names;
    }
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(clients));
    // The value length is in bytes: 12 bytes are three window ids.
    for (int i = 0; i < xcb_get_property_value_length(clients) / int(sizeof(xcb_window_t)); ++i) {
        xcb_get_property_reply_t *pidReply =
            xcb_get_property_reply(connection, xcb_get_property(connection, false, windows[i], wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        // A window without the property still gives a reply, with length 0, so the length is
        // checked before the number is read.
        const bool ours =
            pidReply && xcb_get_property_value_length(pidReply) == 4 && *static_cast<const quint32 *>(xcb_get_property_value(pidReply)) == quint32(pid);
        free(pidReply);
        if (!ours) {
            continue;
        }
        xcb_get_property_reply_t *name = xcb_get_property_reply(connection, xcb_get_property(connection, false, windows[i], wmName, utf8, 0, 1024), nullptr);
        if (name) {
            // The property has no terminating zero, so the length has to be passed along.
            names << QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name)), xcb_get_property_value_length(name));
        }
        free(name);
    }
    // The windows pointer points into this reply, so it is freed only after the loop.
    free(clients);
    return names;
}

// Returns only when xdotool has ended, so the steps of a drag reach the X server in the order they
// are written.
void TranslationTest::xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// No GUI application object is needed: processes, D-Bus and timed waits work with
// QCoreApplication.
QTEST_GUILESS_MAIN(TranslationTest)

#include "translationtest.moc"
