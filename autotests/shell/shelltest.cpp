// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The application object in this very process: its tray item, its grabbers,
// its global action and its shortcut dialog.

#include "aboutdata.h"
#include "applicationtestmain.h"
#include "grabber.h"
#include "menuentry.h"
#include "modaldialoganswerer.h"
#include "shownwindows.h"
#include "trayicon.h"
#include "vistrelapplication.h"

#include <KActionCollection>
#include <KGlobalAccel>
#include <KLocalizedString>
#include <KShortcutsDialog>

#include <QAction>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

// Checks the application object from inside its process, through its own accessors, events sent
// straight to its widgets, and the global shortcut daemon on D-Bus. The tests share one
// application and one grabber, which currentGrabber finds through the tray item. Qt Test runs the
// slots in the order declared here, and that order matters: the hidden grabber is looked at before
// the first capture, and the capture test leaves its overlay up for the Escape test. The later
// tests work through entries of the tray menu and close the dialogs these open.
class ShellTest : public QObject
{
    Q_OBJECT

public:
    explicit ShellTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void aboutDataGivesTheLicenceOfTheFiles();
    void hiddenGrabberIsReady();
    void globalActionsAndTheirKeys_data();
    void globalActionsAndTheirKeys();
    void captureShowsFullScreenOverlay();
    void escapeKeepsTheGrabberReady();
    void shortcutEntryShowsTheDialogWithTheCaptureActions();
    void trayEntriesReachTheApplication_data();
    void trayEntriesReachTheApplication();

private:
    Grabber *currentGrabber() const;

    VistrelApplication *app;
};

// Asks the tray item anew on each call, so a test can tell whether the grabber has been replaced.
// Gives null if the associated widget is no Grabber.
Grabber *ShellTest::currentGrabber() const
{
    return qobject_cast<Grabber *>(app->tray()->associatedWidget());
}

void ShellTest::aboutDataGivesTheLicenceOfTheFiles()
{
    const QList<KAboutLicense> licenses = KAboutData::applicationData().licenses();
    QCOMPARE(licenses.size(), 1);
    QCOMPARE(licenses.first().key(), KAboutLicense::GPL_V2);
    // GPL-2.0-or-later, as every source file says, in the older SPDX form the frameworks give.
    QCOMPARE(licenses.first().spdx(), QStringLiteral("GPL-2.0+"));
}

void ShellTest::hiddenGrabberIsReady()
{
    Grabber *grabber = currentGrabber();
    QVERIFY(grabber);
    QVERIFY(!grabber->isVisible());
    // Without a parent it is a window of its own, which a parent's hiding or deletion cannot take
    // along.
    QVERIFY(!grabber->parent());
    const Qt::WindowFlags flags = grabber->windowFlags();
    // Qt::Tool is made of several bits, and testFlag() asks for all of them.
    QVERIFY(flags.testFlag(Qt::Tool));
    // The window manager leaves such a window alone, so it neither moves it nor fits it between
    // panels.
    QVERIFY(flags.testFlag(Qt::X11BypassWindowManagerHint));
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // With tracking on, mouse moves arrive even while no button is down.
    QVERIFY(grabber->hasMouseTracking());
}

void ShellTest::globalActionsAndTheirKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::newRow("capture desktop on Meta+Print") << QStringLiteral("capture") << QStringLiteral("Capture desktop")
                                                   << QList<QKeySequence>{QKeySequence(Qt::META | Qt::Key_Print)};
    // No default keys: nothing clashes with the desktop's own.
    QTest::newRow("full screen without a key") << QStringLiteral("capture-fullscreen") << QStringLiteral("Capture Full Screen") << QList<QKeySequence>();
    QTest::newRow("active window without a key") << QStringLiteral("capture-active-window") << QStringLiteral("Capture Active Window") << QList<QKeySequence>();
    QTest::newRow("last region without a key") << QStringLiteral("capture-last-region") << QStringLiteral("Capture Last Region") << QList<QKeySequence>();
}

// Compares each action in three places: the collection, KGlobalAccel in this process, and the
// daemon.
void ShellTest::globalActionsAndTheirKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QList<QKeySequence>, keys);
    KActionCollection *collection = app->actions();
    QCOMPARE(collection->objectName(), QStringLiteral("Vistrel-KActionCollection"));
    // The count matches the four data rows, so a new action needs both a row and a new number
    // here.
    QCOMPARE(collection->actions().size(), 4);
    QAction *action = collection->action(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(KGlobalAccel::self()->defaultShortcut(action), keys);
    // The active keys equal the defaults only while no other keys are stored for the action in the
    // settings.
    QCOMPARE(KGlobalAccel::self()->shortcut(action), keys);

    // The daemon knows the action, key or none.
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    // The daemon takes four strings in this order: component, action, then the shown name of each.
    const QStringList actionId{QStringLiteral("vistrel"), name, QStringLiteral("Vistrel"), text};
    QDBusReply<QList<int>> stored = daemon.call(QStringLiteral("shortcut"), actionId);
    QVERIFY2(stored.isValid(), qPrintable(stored.error().message()));
    QList<int> expected;
    for (const QKeySequence &key : keys) {
        // The daemon gives each key as an integer, here the first combination of the sequence.
        // Meta+Print makes a list of one, and an action without a key an empty list.
        expected << key[0];
    }
    QCOMPARE(stored.value(), expected);
    const QDBusMessage all = daemon.call(QStringLiteral("allActionsForComponent"), QStringList{QStringLiteral("vistrel")});
    QCOMPARE(all.type(), QDBusMessage::ReplyMessage);
    QList<QStringList> ids;
    // The reply holds a list of string lists, which Qt hands over still packed, so it is streamed
    // out by hand.
    const QDBusArgument list = all.arguments().value(0).value<QDBusArgument>();
    list >> ids;
    QStringList names;
    for (const QStringList &id : qAsConst(ids)) {
        // Position 1 is the action's unique name, in the same order as the id above.
        names << id.value(1);
    }
    QVERIFY2(names.contains(name), qPrintable(names.join(QLatin1Char(','))));
}

void ShellTest::captureShowsFullScreenOverlay()
{
    QPointer<Grabber> grabber = currentGrabber();
    QVERIFY(QMetaObject::invokeMethod(app, "captureScreen"));
    // The pointer is tested first, as a QPointer turns null if the grabber is deleted during the
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(grabber && grabber->isVisible(), 5000);
    // The virtual geometry spans all screens of the desktop, not only the primary one.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(grabber->geometry(), desktop);
    QCOMPARE(QWidget::keyboardGrabber(), grabber.data());
    QCOMPARE(QWidget::mouseGrabber(), grabber.data());
}

// Needs the overlay left up by the capture test, so it fails at its first check when run alone.
void ShellTest::escapeKeepsTheGrabberReady()
{
    QPointer<Grabber> used = currentGrabber();
    QVERIFY(used && used->isVisible());
    QSignalSpy quit(used.data(), &Grabber::quitRequested);
    // keyClick() delivers the event to the widget directly, so the signal can be counted on the
    // next line without waiting.
    QTest::keyClick(used.data(), Qt::Key_Escape);
    QCOMPARE(quit.count(), 1);

    // The same grabber, hidden and without the input, serves the next capture.
    QTRY_VERIFY(!used->isVisible());
    QCOMPARE(currentGrabber(), used.data());
    QVERIFY(!QWidget::keyboardGrabber());
    QVERIFY(!QWidget::mouseGrabber());

    // A second round shows that the grabber takes keyboard input again after it has been let go.
    QVERIFY(QMetaObject::invokeMethod(app, "captureScreen"));
    QTRY_VERIFY_WITH_TIMEOUT(used->isVisible(), 5000);
    QCOMPARE(QWidget::keyboardGrabber(), used.data());
    QTest::keyClick(used.data(), Qt::Key_Escape);
    QTRY_VERIFY(!used->isVisible());
    QCOMPARE(currentGrabber(), used.data());
}

void ShellTest::shortcutEntryShowsTheDialogWithTheCaptureActions()
{
    QVERIFY(clickMenuEntry(app->tray()->contextMenu(), QStringLiteral("options_configure_keybinding")));
    KShortcutsDialog *dialog = nullptr;
    // The assignment is repeated on each try until a dialog is found; the inner parentheses mark
    // it as meant.
    QTRY_VERIFY((dialog = ShownWindows::first<KShortcutsDialog>()));
    QStringList names;
    for (QTreeWidget *tree : dialog->findChildren<QTreeWidget *>()) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // Takes the first column of every item, group headings included, so the check below
            // asks only whether the names are among them.
            names << (*it)->text(0);
        }
    }
    for (const QString &name : {QStringLiteral("Capture desktop"),
                                QStringLiteral("Capture Full Screen"),
                                QStringLiteral("Capture Active Window"),
                                QStringLiteral("Capture Last Region")}) {
        QVERIFY2(names.contains(name), qPrintable(names.join(QLatin1Char(','))));
    }
    // The actions are global alone: no column for keys of the program's own,
    // which no window of it would ever read.
    QStringList columns;
    for (QTreeWidget *tree : dialog->findChildren<QTreeWidget *>()) {
        for (int column = 0; column < tree->columnCount(); ++column) {
            if (!tree->header()->isSectionHidden(column)) {
                columns << tree->headerItem()->text(column);
            }
        }
    }
    // The visible columns of all trees in the dialog are joined, so an additional column anywhere
    // would fail this as well.
    QCOMPARE(columns.join(QLatin1Char(',')), QStringLiteral("Action,Global,Global Alternate"));
    dialog->close();
}

void ShellTest::trayEntriesReachTheApplication_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("answer");
    // An empty answer marks the row that expects a file dialog; the test branches on it.
    QTest::newRow("Open asks for a file") << QStringLiteral("file_open") << QString() << QString();
    QTest::newRow("Quit asks to confirm") << QStringLiteral("file_quit")
                                          << QStringLiteral("Confirm Quit From System Tray | <qt>Are you sure you want to quit <b>Vistrel</b>?</qt>")
                                          << QStringLiteral("Cancel");
}

void ShellTest::trayEntriesReachTheApplication()
{
    QFETCH(QString, entry);
    QFETCH(QString, dialog);
    QFETCH(QString, answer);
    // The answer has to be arranged before the click, since a dialog with an event loop of its own
    // holds up the caller until it is closed.
    ModalDialogAnswerer answerer;
    bool fileDialog = false;
    if (answer.isEmpty()) {
        answerer.expect([&fileDialog](QWidget *shown) {
            // The pointer becomes true only for a QFileDialog. Any other dialog is rejected too,
            // and the test then fails at the check further down.
            fileDialog = qobject_cast<QFileDialog *>(shown);
            qobject_cast<QDialog *>(shown)->reject();
        });
    } else {
        // Cancel keeps the application running, which the rest of the test needs.
        answerer.expectButton(answer);
    }
    QVERIFY(clickMenuEntry(app->tray()->contextMenu(), entry));
    QTRY_VERIFY(answerer.allAnswered());
    QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join(QLatin1Char('\n'))));
    if (dialog.isEmpty()) {
        QVERIFY(fileDialog);
    } else {
        // value(0) gives an empty string when no dialog was seen, and the comparison then fails
        // instead of reading past the list.
        QVERIFY2(answerer.seen.value(0).startsWith(dialog), qPrintable(answerer.seen.value(0)));
    }
}

// The test takes the application in its constructor, so QTEST_MAIN, which makes a plain
// application and a test without arguments, would not do.
int main(int argc, char **argv)
{
    return runInApplication<ShellTest>(argc, argv);
}

#include "shelltest.moc"
