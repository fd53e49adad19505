// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The tray item on its own: how it looks, its menu, and the signal each entry
// gives when it is clicked.

#include "trayicon.h"
#include "aboutdata.h"
#include "menuentry.h"

#include <KLocalizedString>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

Q_DECLARE_METATYPE(CaptureShortcut)

class TrayIconTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void looksAsDeclared();
    void toolTipAndMenuShowTheCaptureShortcut_data();
    void toolTipAndMenuShowTheCaptureShortcut();
    void menuHoldsExactlyTheEntries();
    void clickedEntryGivesItsSignalAlone_data();
    void clickedEntryGivesItsSignalAlone();
    void clickDuringCountdownCallsItOff();

private:
    // Built in initTestCase, when the application object and about data are in place, and
    // destroyed with the test object, which main declares after the application.
    std::unique_ptr<TrayIcon> tray;
};

void TrayIconTest::initTestCase()
{
    tray = std::make_unique<TrayIcon>(nullptr);
}

void TrayIconTest::looksAsDeclared()
{
    QCOMPARE(tray->iconName(), QStringLiteral("ksnapshot"));
    QCOMPARE(tray->category(), KStatusNotifierItem::ApplicationStatus);
    QCOMPARE(tray->status(), KStatusNotifierItem::Active);
    QCOMPARE(tray->toolTipIconName(), QStringLiteral("ksnapshot"));
    QCOMPARE(tray->toolTipTitle(), QStringLiteral("Vistrel"));
    QCOMPARE(tray->toolTipSubTitle().section(QLatin1String("<br/>"), 0, 0), QStringLiteral("Left click to start grabbing the screen"));
    QVERIFY(!tray->standardActionsEnabled());
}

void TrayIconTest::toolTipAndMenuShowTheCaptureShortcut_data()
{
    QTest::addColumn<CaptureShortcut>("shortcut");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QKeySequence>("entryKeys");
    const QKeySequence metaPrint(Qt::META | Qt::Key_Print);
    QTest::newRow("a key in force") << CaptureShortcut{metaPrint, {}, {}, {}} << QStringLiteral("Capture shortcut: Meta+Print") << metaPrint;
    QTest::newRow("the key held by another program, whose names are no markup")
        << CaptureShortcut{{}, metaPrint, QStringLiteral("<b>Shooter</b>"), QStringLiteral("Grab & Go")}
        << QStringLiteral("No capture shortcut: Meta+Print is used by &lt;b&gt;Shooter&lt;/b&gt; (“Grab &amp; Go”)") << QKeySequence();
    QTest::newRow("no key") << CaptureShortcut() << QStringLiteral("No capture shortcut is set") << QKeySequence();
}

void TrayIconTest::toolTipAndMenuShowTheCaptureShortcut()
{
    QFETCH(CaptureShortcut, shortcut);
    QFETCH(QString, line);
    QFETCH(QKeySequence, entryKeys);
    tray->showCaptureShortcut(shortcut);
    QCOMPARE(tray->toolTipSubTitle(), QStringLiteral("Left click to start grabbing the screen<br/>") + line);
    const QList<QAction *> entries = tray->contextMenu()->actions();
    const auto capture = std::find_if(entries.cbegin(), entries.cend(), [](QAction *entry) {
        return entry->objectName() == QLatin1String("capture");
    });
    QVERIFY(capture != entries.cend());
    QCOMPARE((*capture)->shortcut(), entryKeys);
    // A countdown shows its own texts, and the shortcut again once it is over.
    tray->showCountdown(2);
    QCOMPARE(tray->toolTipSubTitle(), QStringLiteral("Left click to cancel"));
    tray->showCountdown(0);
    QCOMPARE(tray->toolTipSubTitle(), QStringLiteral("Left click to start grabbing the screen<br/>") + line);
    tray->showCaptureShortcut(CaptureShortcut());
}

void TrayIconTest::menuHoldsExactlyTheEntries()
{
    QList<QAction *> entries = tray->contextMenu()->actions();
    // The status notifier item heads its menu with a section titled with the program's name.
    QVERIFY(!entries.isEmpty());
    QVERIFY(entries.first()->isSeparator());
    QCOMPARE(entries.first()->text(), QStringLiteral("Vistrel"));
    entries.removeFirst();
    QStringList kinds;
    for (QAction *entry : entries) {
        if (entry->isSeparator()) {
            kinds << QStringLiteral("separator");
        } else if (entry->menu()) {
            kinds << QStringLiteral("submenu");
        } else {
            kinds << entry->objectName();
        }
    }
    const QStringList expected{
        QStringLiteral("file_open"),
        QStringLiteral("submenu"),
        QStringLiteral("capture"),
        QStringLiteral("capture-last-region"),
        QStringLiteral("capture-fullscreen"),
        QStringLiteral("capture-active-window"),
        QStringLiteral("separator"),
        QStringLiteral("options_configure"),
        QStringLiteral("options_configure_keybinding"),
        QStringLiteral("separator"),
        QStringLiteral("submenu"),
        QStringLiteral("separator"),
        QStringLiteral("file_quit"),
    };
    QCOMPARE(kinds.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));

    QMenu *help = entries.at(10)->menu();
    QStringList helpEntries;
    for (QAction *entry : help->actions()) {
        if (entry->isVisible() && !entry->isSeparator()) {
            helpEntries << entry->objectName();
        }
    }
    // No handbook entry: there is no handbook to show, nor what's this.
    const QStringList expectedHelp{
        QStringLiteral("help_report_bug"),
        QStringLiteral("switch_application_language"),
        QStringLiteral("help_about_app"),
        QStringLiteral("help_about_kde"),
    };
    QCOMPARE(helpEntries.join(QLatin1Char(',')), expectedHelp.join(QLatin1Char(',')));
}

void TrayIconTest::clickedEntryGivesItsSignalAlone_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("signalIndex");
    QTest::newRow("Open") << QStringLiteral("file_open") << 0;
    QTest::newRow("Configure") << QStringLiteral("options_configure") << 1;
    QTest::newRow("Configure shortcuts") << QStringLiteral("options_configure_keybinding") << 2;
    QTest::newRow("Quit") << QStringLiteral("file_quit") << 3;
    QTest::newRow("Capture Full Screen") << QStringLiteral("capture-fullscreen") << 4;
    QTest::newRow("Capture Active Window") << QStringLiteral("capture-active-window") << 5;
    QTest::newRow("Capture Region") << QStringLiteral("capture") << 6;
    QTest::newRow("Capture Last Region") << QStringLiteral("capture-last-region") << 7;
}

void TrayIconTest::clickedEntryGivesItsSignalAlone()
{
    QFETCH(QString, entry);
    QFETCH(int, signalIndex);
    QSignalSpy open(tray.get(), &TrayIcon::openRequested);
    QSignalSpy configure(tray.get(), &TrayIcon::configureRequested);
    QSignalSpy configureShortcuts(tray.get(), &TrayIcon::configureShortcutsRequested);
    QSignalSpy quit(tray.get(), &TrayIcon::quitRequested);
    QSignalSpy fullScreen(tray.get(), &TrayIcon::captureFullScreenRequested);
    QSignalSpy activeWindow(tray.get(), &TrayIcon::captureActiveWindowRequested);
    QSignalSpy capture(tray.get(), &TrayIcon::captureRequested);
    QSignalSpy lastRegion(tray.get(), &TrayIcon::captureLastRegionRequested);
    const QList<QSignalSpy *> spies{&open, &configure, &configureShortcuts, &quit, &fullScreen, &activeWindow, &capture, &lastRegion};

    QVERIFY(clickMenuEntry(tray->contextMenu(), entry));
    // Some standard actions answer from the event loop.
    QTRY_COMPARE(spies.at(signalIndex)->count(), 1);
    QTest::qWait(50);
    for (int i = 0; i < spies.size(); ++i) {
        QCOMPARE(spies.at(i)->count(), i == signalIndex ? 1 : 0);
    }
    QTRY_VERIFY(!tray->contextMenu()->isVisible());
}

void TrayIconTest::clickDuringCountdownCallsItOff()
{
    QWidget associated;
    tray->setAssociatedWidget(&associated);
    QSignalSpy cancel(tray.get(), &TrayIcon::countdownCancelRequested);

    tray->showCountdown(3);
    QCOMPARE(tray->toolTipTitle(), QStringLiteral("Vistrel: capturing in 3 seconds"));
    QCOMPARE(tray->toolTipSubTitle(), QStringLiteral("Left click to cancel"));
    QVERIFY(tray->iconName().isEmpty());
    tray->showCountdown(1);
    QCOMPARE(tray->toolTipTitle(), QStringLiteral("Vistrel: capturing in 1 second"));
    tray->activate(QPoint(0, 0));
    QCOMPARE(cancel.count(), 1);
    QVERIFY(!associated.isVisible());

    tray->showCountdown(0);
    QCOMPARE(tray->toolTipTitle(), QStringLiteral("Vistrel"));
    QVERIFY(tray->toolTipSubTitle().startsWith(QLatin1String("Left click to start grabbing the screen<br/>")));
    QCOMPARE(tray->iconName(), QStringLiteral("ksnapshot"));
    tray->activate(QPoint(0, 0));
    QCOMPARE(cancel.count(), 1);
    QTRY_VERIFY(associated.isVisible());
    // The item must let go of the widget before it goes.
    tray->setAssociatedWidget(nullptr);
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    KLocalizedString::setApplicationDomain("vistrel");
    KAboutData aboutData = vistrelAboutData();
    // Set before qExec, and so before initTestCase builds the tray item and its help menu.
    KAboutData::setApplicationData(aboutData);
    TrayIconTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "trayicontest.moc"
