// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The settings dialog as the tray's Configure entry opens it: its pages, the
// values it stores on OK and Apply or drops on Cancel, and the upload
// password kept in a real keyring on the session's bus.

#include "vistrelsettingsdialog.h"
#include "aboutdata.h"
#include "applicationtestmain.h"
#include "ftpuploadsettingspage.h"
#include "generalsettingspage.h"
#include "loopbackkeyring.h"
#include "modaldialoganswerer.h"
#include "picturecompare.h"
#include "settings.h"
#include "shownwindows.h"
#include "testsettings.h"
#include "uploadpasswordstore.h"
#include "vistrelapplication.h"
#include "xdotool.h"

#include <KConfig>
#include <KConfigGroup>
#include <KCoreConfigSkeleton>
#include <KLineEdit>
#include <KLocalizedString>
#include <KPageWidgetModel>
#include <KSharedConfig>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The raw bytes of the file, to show that a password is in it or not whatever key it might stand
// under. A file that cannot be opened gives an empty array.
QByteArray configFileContents()
{
    QFile file(TestSettings::configPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the file anew on each call, so it tells what is on disk and not what Settings holds in
// memory. "(none)" stands for a key that is absent, which differs from one stored empty.
QString storedEntry(const char *group, const char *key)
{
    const KConfig stored(QStringLiteral("vistrelrc"), KConfig::SimpleConfig);
    return stored.group(group).readEntry(key, QStringLiteral("(none)"));
}
}

// The tests share one application, one configuration file and, from the first test that needs it,
// one keyring. init() and cleanup() bring settings, dialog and keyring entries back to the start
// around each test. A test usually writes the configuration, opens the dialog through
// openDialog(), works it with keys and clicks, and then checks the file, Settings or the keyring.
class VistrelSettingsDialogTest : public QObject
{
    Q_OBJECT

public:
    explicit VistrelSettingsDialogTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void freshHomeShowsTheDefaults_data();
    void freshHomeShowsTheDefaults();
    void onlyOkApplyAndCancel();
    void showOpensThePageAsked_data();
    void showOpensThePageAsked();
    void eachPageIsShownWhole_data();
    void eachPageIsShownWhole();
    void configureTwiceReplacesTheDialog();
    void uploadPageShowsItsIconAndProtocol();
    void typeSwitchSetsTheDefaultPort();
    void storedPortIsShownAsStored_data();
    void storedPortIsShownAsStored();
    void buttonsStoreOrDrop_data();
    void buttonsStoreOrDrop();
    void folderChooserStartsAtTheLocation_data();
    void folderChooserStartsAtTheLocation();
    void languageChangeSetsTheTextsAgain();
    void fileNamePatternShowsTheNameItGives_data();
    void fileNamePatternShowsTheNameItGives();

    // This slot and the next need a session without a keyring, so they have to stay above the
    // tests that call startKeyring(): slots run in the order declared, and a keyring once started
    // stays until cleanupTestCase().
    void withoutKeyringThePageSaysSo();
    void oldClearPasswordStaysWithoutKeyring();

    // With a keyring, started once: the keyring library keeps its first
    // connection to the service for the whole process.
    void tabOrderOfTheConnection();
    void passwordRoundTripThroughTheKeyring();
    void cancelLeavesTheKeyringAlone();
    void passwordFollowsTheServerShown();
    void oldClearPasswordMovesIntoTheKeyring();
    void cleanupTestCase();

private:
    VistrelSettingsDialog *openDialog(const QString &page = QString());
    template<typename T>
    T *widget(const char *name) const
    {
        // Gives null when no dialog is open or no child has that type and name. Many callers use
        // the result at once, so the warning names the widget that was missing.
        T *found = dialog ? dialog->findChild<T *>(QString::fromLatin1(name)) : nullptr;
        if (!found) {
            qWarning("no widget %s", name);
        }
        return found;
    }
    QPushButton *button(QDialogButtonBox::StandardButton which) const;
    QString currentPageClass() const;
    void writeConfig(const QByteArray &contents);
    void startKeyring();
    bool waitForPasswordField() const;

    VistrelApplication *app;
    // Turns null by itself once the dialog is deleted, which lets the tests see that a replaced
    // dialog is really gone.
    QPointer<VistrelSettingsDialog> dialog;
    std::unique_ptr<ModalDialogAnswerer> answerer;
    // Empty until startKeyring() is called, and so also the sign that no keyring runs yet.
    std::unique_ptr<LoopbackKeyring> keyring;
    QTemporaryDir logs;
};

void VistrelSettingsDialogTest::initTestCase()
{
    QVERIFY(logs.isValid());
    // A keyring already on the bus would answer the tests that need its absence.
    QVERIFY2(!LoopbackKeyring::isRunning(), "the session must start without a keyring");
}

void VistrelSettingsDialogTest::init()
{
    TestSettings::reset();
    answerer = std::make_unique<ModalDialogAnswerer>();
}

// Runs after each test, also after a failed one. The answerer is asked first, so a test whose own
// checks passed can still fail here over a modal dialog it did not expect or one that never came.
void VistrelSettingsDialogTest::cleanup()
{
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
    QVERIFY(answerer->allAnswered());
    answerer.reset();
    delete dialog.data();
    // The keyring outlives the single test, so its entries are removed here; otherwise a password
    // stored by one test would show up in the next one's field.
    if (keyring) {
        LoopbackKeyring::clearAll(UploadPasswordStore::serviceName());
    }
}

void VistrelSettingsDialogTest::cleanupTestCase()
{
    // Ended here and not left to the destructor: members are destroyed in reverse order, so the
    // folder with the keyring's log would go first.
    keyring.reset();
}

// Asks the application for the dialog, then looks for it among the windows shown and keeps it in
// the member that widget() and button() search. Returns null if none is shown. More than one
// dialog, or one that is not exposed in time, only gives a warning.
VistrelSettingsDialog *VistrelSettingsDialogTest::openDialog(const QString &page)
{
    // The tray's Configure entry and the upload flow come this way.
    app->slotConfigVistrel(page);
    const QList<VistrelSettingsDialog *> shown = ShownWindows::all<VistrelSettingsDialog>();
    if (shown.size() > 1) {
        qWarning("more than one settings dialog is shown");
    }
    // With an old dialog still around, the last in the list is taken as the new one.
    dialog = shown.isEmpty() ? nullptr : shown.last();
    if (dialog && !QTest::qWaitForWindowExposed(dialog)) {
        qWarning("the settings dialog is not shown");
    }
    return dialog;
}

// Needs an open dialog.
QPushButton *VistrelSettingsDialogTest::button(QDialogButtonBox::StandardButton which) const
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

QString VistrelSettingsDialogTest::currentPageClass() const
{
    // The dialog wraps each page in a widget of its own.
    KPageWidgetItem *item = dialog->currentPage();
    if (!item) {
        return QString();
    }
    // Only the current item's widget is searched, so a page that exists elsewhere in the dialog
    // does not count.
    if (item->widget()->findChild<FtpUploadSettingsPage *>()) {
        return QStringLiteral("FtpUploadSettingsPage");
    }
    if (item->widget()->findChild<GeneralSettingsPage *>()) {
        return QStringLiteral("GeneralSettingsPage");
    }
    // Neither page: the class name found makes a failed comparison readable.
    return QString::fromLatin1(item->widget()->metaObject()->className());
}

// Replaces the whole file, so keys not named in the contents fall back to their defaults. Must
// come before openDialog(), as the dialog fills its fields from Settings.
void VistrelSettingsDialogTest::writeConfig(const QByteArray &contents)
{
    QFile file(TestSettings::configPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    // Parsing the file again and refilling the items are two steps; without the first, read()
    // would only repeat the values KConfig has cached.
    Settings::self()->config()->reparseConfiguration();
    Settings::self()->read();
}

void VistrelSettingsDialogTest::startKeyring()
{
    // Further calls do nothing, so each test that needs the keyring can ask for it, also when it
    // is run alone.
    if (keyring) {
        return;
    }
    keyring = std::make_unique<LoopbackKeyring>(logs.filePath(QStringLiteral("keyring.log")));
    QVERIFY2(keyring->waitUntilReady(), "gnome-keyring-daemon did not register on the bus");
}

bool VistrelSettingsDialogTest::waitForPasswordField() const
{
    // Enabled, or with the keyring's absence explained, once the keyring has answered.
    return QTest::qWaitFor(
        [this] {
            // isHidden() asks only about the label itself, so it works even while the page around
            // it is not on screen.
            return dialog && (widget<QLineEdit>("passwordLineEdit")->isEnabled() || !widget<QLabel>("passwordStatusLabel")->isHidden());
        },
        10000);
}

void VistrelSettingsDialogTest::freshHomeShowsTheDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    // The names are those of the widgets: kcfg_ followed by the name of the setting each one is
    // tied to.
    QTest::newRow("don't ask unchecked") << "kcfg_DontAskSaveLocation" << QVariant(false);
    QTest::newRow("default location empty") << "kcfg_DefaultSaveLocationUrl" << QVariant(QString());
    QTest::newRow("file names of today") << "kcfg_FilenamePattern" << QVariant(QStringLiteral("screen_%Y%m%d-%H%M%S"));
    // The combo box is compared by its position, where 0 is FTP.
    QTest::newRow("type FTP") << "kcfg_Type" << QVariant(0);
    QTest::newRow("server empty") << "kcfg_Server" << QVariant(QString());
    QTest::newRow("port 21") << "kcfg_Port" << QVariant(21);
    QTest::newRow("directory root") << "kcfg_Directory" << QVariant(QStringLiteral("/"));
    QTest::newRow("user name empty") << "kcfg_Username" << QVariant(QString());
    QTest::newRow("clipboard off") << "kcfg_UseClipboard" << QVariant(false);
    QTest::newRow("clipboard text empty") << "kcfg_ClipboardContents" << QVariant(QString());
}

void VistrelSettingsDialogTest::freshHomeShowsTheDefaults()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QVERIFY(openDialog());
    QWidget *shown = dialog->findChild<QWidget *>(name);
    QVERIFY(shown);
    QVariant value;
    // Each kind of widget keeps its value elsewhere. A widget of any other class leaves the
    // variant invalid, and the comparison below fails.
    if (auto edit = qobject_cast<QLineEdit *>(shown)) {
        value = edit->text();
    } else if (auto check = qobject_cast<QCheckBox *>(shown)) {
        value = check->isChecked();
    } else if (auto group = qobject_cast<QGroupBox *>(shown)) {
        value = group->isChecked();
    } else if (auto combo = qobject_cast<QComboBox *>(shown)) {
        value = combo->currentIndex();
    } else if (auto spin = qobject_cast<QSpinBox *>(shown)) {
        value = spin->value();
    }
    QCOMPARE(value, expected);
}

void VistrelSettingsDialogTest::onlyOkApplyAndCancel()
{
    QVERIFY(openDialog());
    QStringList shown;
    const auto buttons = dialog->findChild<QDialogButtonBox *>()->buttons();
    for (QAbstractButton *each : buttons) {
        // The button box may also hold buttons that are hidden, and those do not count.
        if (each->isVisible()) {
            // The ampersand marks the shortcut letter and is not part of the name the user reads.
            shown << each->text().remove(QLatin1Char('&'));
        }
    }
    // The order of the buttons depends on the platform's style, so only the set of names is
    // compared.
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("Apply"), QStringLiteral("Cancel"), QStringLiteral("OK")}));
    // Filling the fields from the settings must not count as a change.
    QVERIFY(!button(QDialogButtonBox::Apply)->isEnabled());
}

void VistrelSettingsDialogTest::showOpensThePageAsked_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown");

    QTest::newRow("upload page by its class name") << "FtpUploadSettingsPage"
                                                   << "FtpUploadSettingsPage";
    QTest::newRow("general page by its class name") << "GeneralSettingsPage"
                                                    << "GeneralSettingsPage";
    // An empty name is what openDialog() passes when no page is given.
    QTest::newRow("no name shows the first page") << ""
                                                  << "GeneralSettingsPage";
    QTest::newRow("unknown name shows the first page") << "NoSuchPage"
                                                       << "GeneralSettingsPage";
}

void VistrelSettingsDialogTest::showOpensThePageAsked()
{
    QFETCH(QString, page);
    QFETCH(QString, shown);
    QVERIFY(openDialog(page));
    QVERIFY(dialog->isVisible());
    QCOMPARE(currentPageClass(), shown);
    // What the user sees: the page's own widgets are on screen.
    const char *visibleWidget = shown == QLatin1String("FtpUploadSettingsPage") ? "kcfg_Server" : "kcfg_DefaultSaveLocationUrl";
    // isVisible() is true only if the parents are visible too, so a field on a page that is not
    // the current one fails here.
    QVERIFY(widget<QLineEdit>(visibleWidget)->isVisible());
}

void VistrelSettingsDialogTest::eachPageIsShownWhole_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("growsWhenShown");

    QTest::newRow("general") << "General"
                             << "GeneralSettingsPage" << false;
    QTest::newRow("FTP upload") << "FTP upload"
                                << "FtpUploadSettingsPage" << false;
    // As when a note comes up once the keyring has answered, in a larger
    // font than the session's.
    QTest::newRow("FTP upload, grown once shown") << "FTP upload"
                                                  << "FtpUploadSettingsPage" << true;
}

void VistrelSettingsDialogTest::eachPageIsShownWhole()
{
    QFETCH(QString, entry);
    QFETCH(QString, page);
    QFETCH(bool, growsWhenShown);
    QVERIFY(openDialog());

    // The page is chosen as the user does, with a click in the list of pages.
    QAbstractItemView *list = nullptr;
    QModelIndex index;
    const auto views = dialog->findChildren<QAbstractItemView *>();
    // The list of pages is recognised by its contents: a visible view with an entry of exactly
    // this text. Hidden views with the same entry are passed over.
    for (QAbstractItemView *view : views) {
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
        if (view->isVisible() && !found.isEmpty()) {
            list = view;
            index = found.first();
        }
    }
    QVERIFY(list);
    // The click is made with the real pointer at a place on the screen, so it reaches the dialog
    // through the window system, some time later. The check below therefore waits.
    Xdotool::click(list->viewport()->mapToGlobal(list->visualRect(index).center()));
    QTRY_COMPARE(currentPageClass(), page);

    // The screen shows the page as it draws itself: no part of it lies under
    // a scroll bar or beyond the window's edge.
    QWidget *shown = page == QLatin1String("GeneralSettingsPage") ? static_cast<QWidget *>(dialog->findChild<GeneralSettingsPage *>())
                                                                  : dialog->findChild<FtpUploadSettingsPage *>();
    QVERIFY(shown);
    if (growsWhenShown) {
        // Three points more make the page need more room than it had when the dialog was laid out,
        // so the dialog has to give it that room afterwards.
        QFont larger = shown->font();
        larger.setPointSize(larger.pointSize() + 3);
        shown->setFont(larger);
    }
    QString difference;
    // Compares two pictures of the same size: the piece of the screen where the page should be,
    // and the page drawn by itself. Whatever cuts off or covers the page makes them differ. It is
    // repeated for up to 3 seconds, since the layout and the painting may need several rounds.
    const bool whole = QTest::qWaitFor(
        [&] {
            const QPoint origin = shown->mapToGlobal(QPoint(0, 0));
            const QImage onScreen = dialog->screen()->grabWindow(0, origin.x(), origin.y(), shown->width(), shown->height()).toImage();
            difference = firstDifference(onScreen, shown->grab().toImage());
            return difference.isEmpty();
        },
        3000);
    // The message is the difference found in the last round.
    QVERIFY2(whole, qPrintable(difference));
}

void VistrelSettingsDialogTest::uploadPageShowsItsIconAndProtocol()
{
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    QAbstractItemView *list = nullptr;
    QModelIndex index;
    const auto views = dialog->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views) {
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("FTP upload"), 1, Qt::MatchExactly);
        if (view->isVisible() && !found.isEmpty()) {
            list = view;
            index = found.first();
        }
    }
    QVERIFY(list);
    // Takes the entry's row from the screen, by global coordinates, as the user sees it. It is
    // called again and again below, so the row is worked out anew each time.
    const auto shownEntry = [list, &index] {
        const QRect rect = list->visualRect(index);
        const QPoint origin = list->viewport()->mapToGlobal(rect.topLeft());
        return list->screen()->grabWindow(0, origin.x(), origin.y(), rect.width(), rect.height()).toImage();
    };
    // The entry shows an icon: without it, it looks otherwise.
    QTest::qWait(200);
    // The reference picture is taken after the short wait above, once the dialog has had time to
    // finish painting.
    const QImage withIcon = shownEntry();
    KPageWidgetItem *item = dialog->currentPage();
    const QIcon icon = item->icon();
    // If the entry had no icon to begin with, removing it would change nothing, and the wait below
    // would run out.
    item->setIcon(QIcon());
    QVERIFY2(QTest::qWaitFor([&] {
                 return shownEntry() != withIcon;
             }),
             "the page's entry shows no icon");
    // The page gets its icon back for the rest of the test.
    item->setIcon(icon);

    // The header names the protocol chosen.
    const auto shownHeader = [this] {
        // The header is found by how its text begins. No match gives an empty text, which fails
        // the comparisons below with a readable message.
        const auto labels = dialog->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->isVisible() && label->text().startsWith(QLatin1String("Configure "))) {
                return label->text();
            }
        }
        return QString();
    };
    QCOMPARE(shownHeader(), QStringLiteral("Configure FTP upload"));
    auto type = widget<QComboBox>("kcfg_Type");
    type->setFocus();
    // With the list closed, a Down key chooses the next entry directly.
    QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(type->currentIndex(), 1);
    QTRY_COMPARE(shownHeader(), QStringLiteral("Configure SFTP upload"));
    QTest::keyClick(type, Qt::Key_Up);
    QTRY_COMPARE(shownHeader(), QStringLiteral("Configure FTP upload"));
}

void VistrelSettingsDialogTest::configureTwiceReplacesTheDialog()
{
    QVERIFY(openDialog());
    // Kept apart from the member, which openDialog() overwrites, to check at the end that the very
    // first dialog is gone as well.
    QPointer<VistrelSettingsDialog> first = dialog;
    QTest::keyClicks(widget<QLineEdit>("kcfg_DefaultSaveLocationUrl"), QStringLiteral("/not/applied"));

    // The second and the third request each have to bring a new dialog. The third shows that
    // replacing also works on a dialog that is itself a replacement.
    for (int request = 2; request <= 3; ++request) {
        // Copied before openDialog() puts the new dialog into the member.
        QPointer<VistrelSettingsDialog> previous = dialog;
        QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
        QVERIFY(dialog != previous);
        // The old dialog may be deleted only once the event loop runs again, so its end is waited
        // for. Merely hiding it would not clear the pointer.
        QVERIFY(QTest::qWaitFor(
            [&previous] {
                return previous.isNull();
            },
            5000));
    }
    QVERIFY(first.isNull());
    QCOMPARE(ShownWindows::all<VistrelSettingsDialog>().size(), 1);
    // An edit that was never applied is gone with its dialog.
    QCOMPARE(widget<QLineEdit>("kcfg_DefaultSaveLocationUrl")->text(), QString());
    QCOMPARE(currentPageClass(), QStringLiteral("FtpUploadSettingsPage"));
}

void VistrelSettingsDialogTest::fileNamePatternShowsTheNameItGives_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // %3n gives the counter in three digits, so the first name has 001; %t gives a sample title;
    // the colon, which not every file system takes in a name, becomes an underscore.
    QTest::newRow("the counter and the title, what no file name holds replaced") << "shot %3n: %t"
                                                                                 << "Example: shot 001_ Window Title.png";
    QTest::newRow("the date") << "%Y-%m-%d" << QStringLiteral("Example: %1.png").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // An empty pattern falls back to the default one. Only the beginning can be compared, as the
    // rest holds the current time.
    QTest::newRow("nothing gives today's names") << ""
                                                 << "Example: screen_";
}

void VistrelSettingsDialogTest::fileNamePatternShowsTheNameItGives()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The counter starts afresh: the other tests of the session count names in the same state file.
    KSharedConfig::Ptr state = KSharedConfig::openStateConfig();
    state->deleteGroup("FileNames");
    // Done before the dialog opens, since the first row expects the number 001.
    state->sync();
    QVERIFY(openDialog());
    auto pattern = widget<QLineEdit>("kcfg_FilenamePattern");
    auto preview = widget<QLabel>("filenamePreviewLabel");
    // The stored pattern's name, as the dialog comes up.
    QVERIFY2(preview->text().startsWith(QLatin1String("Example: screen_")) && preview->text().endsWith(QLatin1String(".png")), qPrintable(preview->text()));
    QVERIFY(preview->isVisible());
    // As it is typed.
    pattern->setFocus();
    // Selecting all and deleting first matters for the empty row, where nothing is typed
    // afterwards and the stored pattern would otherwise stay in the field.
    QTest::keyClick(pattern, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pattern, Qt::Key_Delete);
    QTest::keyClicks(pattern, typed);
    QVERIFY2(preview->text().startsWith(shown), qPrintable(preview->text()));
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    // The pattern is stored as typed and not as the name it gives. For the empty row the key is
    // there with an empty value, as an absent one would read "(none)".
    QCOMPARE(storedEntry("general", "FilenamePattern"), typed);
}

void VistrelSettingsDialogTest::tabOrderOfTheConnection()
{
    startKeyring();
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    // Tab passes over disabled widgets, so the password field must be enabled before the steps are
    // counted.
    QVERIFY(waitForPasswordField());
    auto type = widget<QComboBox>("kcfg_Type");
    type->setFocus();
    QVERIFY(QTest::qWaitFor([type] {
        return type->hasFocus();
    }));
    QStringList order{QString::fromLatin1("kcfg_Type")};
    // Five steps from the protocol give the six names compared below.
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        // The spin box's focus lands on its inner line edit.
        while (focused && focused->objectName().isEmpty()) {
            focused = focused->parentWidget();
        }
        // Without a focused widget an empty name is recorded, so the comparison shows at which
        // step the focus was lost.
        order << (focused ? focused->objectName() : QString());
    }
    QCOMPARE(order,
             (QStringList{QStringLiteral("kcfg_Type"),
                          QStringLiteral("kcfg_Server"),
                          QStringLiteral("kcfg_Port"),
                          QStringLiteral("kcfg_Directory"),
                          QStringLiteral("kcfg_Username"),
                          QStringLiteral("passwordLineEdit")}));
}

void VistrelSettingsDialogTest::typeSwitchSetsTheDefaultPort()
{
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    auto type = widget<QComboBox>("kcfg_Type");
    auto port = widget<QSpinBox>("kcfg_Port");
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("FTP"));
    QCOMPARE(type->itemText(1), QStringLiteral("SFTP"));
    QCOMPARE(port->minimum(), 0);
    QCOMPARE(port->maximum(), 65535);

    type->setFocus();
    // Each change of the protocol by the user puts its usual port into the field: down to SFTP
    // gives 22, up to FTP gives 21, and down again gives 22.
    QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(type->currentText(), QStringLiteral("SFTP"));
    QCOMPARE(port->value(), 22);
    QTest::keyClick(type, Qt::Key_Up);
    QCOMPARE(type->currentText(), QStringLiteral("FTP"));
    QCOMPARE(port->value(), 21);
    QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(port->value(), 22);

    // A port typed after choosing the type is stored as typed.
    port->setFocus();
    // Selecting all first makes the typed digits replace the old number instead of joining it.
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(port, QStringLiteral("2222"));
    QTest::keyClick(port, Qt::Key_Tab);
    QCOMPARE(port->value(), 2222);
    // Values out of range are refused while typing.
    port->setFocus();
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    // The spin box takes 7, 70, 700 and 7000 but refuses the last 0, since 70000 is above 65535.
    // The check asks only that the value stays in range.
    QTest::keyClicks(port, QStringLiteral("70000"));
    QTest::keyClick(port, Qt::Key_Tab);
    QVERIFY(port->value() <= 65535);
    port->setFocus();
    // Puts a valid port of its own back, so that the values stored by OK can be told from both
    // default ports.
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(port, QStringLiteral("2222"));

    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // The file holds the name of the choice, not its position.
    QCOMPARE(storedEntry("ftp", "Type"), QStringLiteral("SFTP"));
    QCOMPARE(storedEntry("ftp", "Port"), QStringLiteral("2222"));
}

void VistrelSettingsDialogTest::storedPortIsShownAsStored_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("port");

    QTest::newRow("SFTP on its own port") << QByteArray("[ftp]\nType=SFTP\nPort=2222\n") << 1 << 2222;
    QTest::newRow("FTP on its own port") << QByteArray("[ftp]\nType=FTP\nPort=2121\n") << 0 << 2121;
    // The default of the port setting is 21 whatever the type is. Only a change of the protocol by
    // the user brings 22, not loading the page.
    QTest::newRow("SFTP without a port keeps the default") << QByteArray("[ftp]\nType=SFTP\n") << 1 << 21;
}

void VistrelSettingsDialogTest::storedPortIsShownAsStored()
{
    QFETCH(QByteArray, config);
    QFETCH(int, type);
    QFETCH(int, port);
    writeConfig(config);
    // The fields are filled in an order of the base class's choosing: loading
    // the type must not replace the stored port. Several dialogs, to meet
    // more than one order.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
        QCOMPARE(widget<QComboBox>("kcfg_Type")->currentIndex(), type);
        QCOMPARE(widget<QSpinBox>("kcfg_Port")->value(), port);
        // A port replaced while loading would differ from the stored one and enable Apply.
        QVERIFY(!button(QDialogButtonBox::Apply)->isEnabled());
    }
}

void VistrelSettingsDialogTest::buttonsStoreOrDrop_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("staysOpen");

    // The buttons go through the table as plain numbers and are turned back into buttons when one
    // is pressed.
    QTest::newRow("Apply stores and keeps the dialog") << int(QDialogButtonBox::Apply) << true << true;
    QTest::newRow("OK stores and closes") << int(QDialogButtonBox::Ok) << true << false;
    QTest::newRow("Cancel drops and closes") << int(QDialogButtonBox::Cancel) << false << false;
}

void VistrelSettingsDialogTest::buttonsStoreOrDrop()
{
    QFETCH(int, pressed);
    QFETCH(bool, stored);
    QFETCH(bool, staysOpen);
    // A known old value in the file lets the Cancel row tell "left alone" from "never written".
    writeConfig("[ftp]\nServer=old.example\n");
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));

    auto server = widget<QLineEdit>("kcfg_Server");
    QCOMPARE(server->text(), QStringLiteral("old.example"));
    server->setFocus();
    QTest::keyClick(server, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(server, QStringLiteral("shots.example"));
    auto clipboard = widget<QGroupBox>("kcfg_UseClipboard");
    auto clipboardText = widget<QLineEdit>("kcfg_ClipboardContents");
    // The group box is unchecked, which keeps the widgets inside it disabled.
    QVERIFY(!clipboardText->isEnabled());
    // A click on the group box's own check box.
    QStyleOptionGroupBox option;
    // Only the check box in the title toggles the group, and its place depends on the style, the
    // title and the size. The style is asked for that rectangle with the same details it would use
    // for drawing.
    option.initFrom(clipboard);
    option.subControls = QStyle::SC_GroupBoxCheckBox;
    option.text = clipboard->title();
    option.features = QStyleOptionFrame::None;
    const QRect checkRect = clipboard->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, clipboard);
    QTest::mouseClick(clipboard, Qt::LeftButton, Qt::NoModifier, checkRect.center());
    QVERIFY(clipboard->isChecked());
    QVERIFY(clipboardText->isEnabled());
    // The keys are sent straight to this field, so it does not need the focus first.
    QTest::keyClicks(clipboardText, QStringLiteral("https://shots.example/%filename"));
    auto general = dialog->findChild<GeneralSettingsPage *>();
    Q_UNUSED(general);
    // The edits have made the dialog differ from what is stored.
    QVERIFY(button(QDialogButtonBox::Apply)->isEnabled());

    QTest::mouseClick(button(QDialogButtonBox::StandardButton(pressed)), Qt::LeftButton);
    QCOMPARE(dialog->isVisible(), staysOpen);
    if (stored) {
        QCOMPARE(storedEntry("ftp", "Server"), QStringLiteral("shots.example"));
        QCOMPARE(storedEntry("ftp", "UseClipboard"), QStringLiteral("true"));
        QCOMPARE(storedEntry("ftp", "ClipboardContents"), QStringLiteral("https://shots.example/%filename"));
        // The running program has to see the new value too, not only the file.
        QCOMPARE(Settings::server(), QStringLiteral("shots.example"));
    } else {
        QCOMPARE(storedEntry("ftp", "Server"), QStringLiteral("old.example"));
        // The key was not in the file before, and Cancel must not add it.
        QCOMPARE(storedEntry("ftp", "UseClipboard"), QStringLiteral("(none)"));
        QCOMPARE(Settings::server(), QStringLiteral("old.example"));
        // Shown again, the dialog has dropped the edits.
        dialog->show();
        // Cancel only hides the dialog, so the widgets found before it still exist here.
        QCOMPARE(server->text(), QStringLiteral("old.example"));
        QVERIFY(!clipboard->isChecked());
    }
    if (staysOpen) {
        // After Apply, what is shown and what is stored are the same again.
        QVERIFY(!button(QDialogButtonBox::Apply)->isEnabled());
    }
}

void VistrelSettingsDialogTest::folderChooserStartsAtTheLocation_data()
{
    QTest::addColumn<bool>("withLocation");
    QTest::addColumn<bool>("chooses");

    // withLocation decides whether the field holds a folder before the button is pressed, and
    // chooses whether the folder chooser is accepted or cancelled.
    QTest::newRow("empty field starts at home, choosing fills it") << false << true;
    QTest::newRow("a location is the start, choosing fills it") << true << true;
    QTest::newRow("cancel leaves the field") << true << false;
}

void VistrelSettingsDialogTest::folderChooserStartsAtTheLocation()
{
    QFETCH(bool, withLocation);
    QFETCH(bool, chooses);
    QTemporaryDir start;
    QTemporaryDir chosen;
    QVERIFY(start.isValid() && chosen.isValid());
    QVERIFY(openDialog());
    auto location = widget<QLineEdit>("kcfg_DefaultSaveLocationUrl");
    QVERIFY(location->isClearButtonEnabled());
    const QString before = withLocation ? start.path() : QString();
    location->setText(before);

    // With an empty field the chooser is expected to begin in the home folder.
    const QString expectedStart = withLocation ? start.path() : QDir::homePath();
    QString startedIn;
    // Registered before the click, because the chooser is modal and has to be answered while it is
    // open. The function refers to variables of this test, so the test must not end before it has
    // run; the wait below sees to that.
    answerer->expect([&](QWidget *shown) {
        auto chooser = qobject_cast<QFileDialog *>(shown);
        // Any other dialog leaves startedIn empty, which fails the comparison further down.
        if (!chooser) {
            qWarning("not a file dialog");
            return;
        }
        startedIn = chooser->directory().absolutePath();
        if (!chooses) {
            chooser->reject();
            return;
        }
        // This is the name field inside Qt's own file dialog; a chooser drawn by the platform
        // would not have it.
        auto name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            qWarning("no name field in the folder chooser");
            // Closed even on this path, so that the test does not stay behind an open modal
            // dialog.
            chooser->reject();
            return;
        }
        // Set rather than typed: the name completer's popup would take keys.
        name->setFocus();
        name->setText(chosen.path());
        QTest::keyClick(name, Qt::Key_Return);
    });
    auto chooserButton = widget<QPushButton>("selectDefaultSaveLocationButton");
    QVERIFY(!chooserButton->icon().isNull());
    QTest::mouseClick(chooserButton, Qt::LeftButton);
    // Both conditions are needed: the answer given, and the chooser closed, since the field is
    // filled only after that.
    QVERIFY(QTest::qWaitFor([this] {
        return answerer->allAnswered() && !QApplication::activeModalWidget();
    }));
    // absolutePath() on both sides gives the two paths the same form.
    QCOMPARE(startedIn, QDir(expectedStart).absolutePath());
    if (chooses) {
        // A local folder is shown as its path, not as a file:// address.
        QCOMPARE(location->text(), chosen.path());
    } else {
        QCOMPARE(location->text(), before);
    }
}

void VistrelSettingsDialogTest::languageChangeSetsTheTextsAgain()
{
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    auto page = dialog->findChild<FtpUploadSettingsPage *>();
    auto serverLabel = widget<QLabel>("label_Server");
    auto type = widget<QComboBox>("kcfg_Type");
    QCOMPARE(serverLabel->text(), QStringLiteral("Server:"));
    // Marks the texts by hand, so that each one set again can be told from one left as it was.
    serverLabel->setText(QStringLiteral("stale"));
    type->setItemText(1, QStringLiteral("stale"));
    type->setItemText(0, QStringLiteral("untouched"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the texts can be checked right after it, and it leaves the
    // event on the stack to the caller.
    QApplication::sendEvent(page, &change);
    QCOMPARE(serverLabel->text(), QStringLiteral("Server:"));
    QCOMPARE(type->itemText(1), QStringLiteral("SFTP"));
    // The protocol's name is not translated and not set again.
    QCOMPARE(type->itemText(0), QStringLiteral("untouched"));
    QVERIFY(widget<QLabel>("label_2")->text().contains(QStringLiteral("%filename")));
}

void VistrelSettingsDialogTest::withoutKeyringThePageSaysSo()
{
    // Fails at once if a test moved above this one has already started the keyring.
    QVERIFY(!keyring);
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    QVERIFY(waitForPasswordField());
    auto status = widget<QLabel>("passwordStatusLabel");
    QVERIFY(status->isVisible());
    QVERIFY2(status->text().startsWith(QStringLiteral("No keyring is available to store the password.")), qPrintable(status->text()));
    // The note about the keyring is no change by the user, so there is nothing to apply.
    QVERIFY(!button(QDialogButtonBox::Apply)->isEnabled());
    // What is typed is kept for this run, for the server shown.
    auto password = widget<QLineEdit>("passwordLineEdit");
    QVERIFY(password->isEnabled());
    // Set before the password is typed, because a password belongs to the connection shown at the
    // time.
    widget<QLineEdit>("kcfg_Server")->setText(QStringLiteral("shots.example"));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("typed"));
    QVERIFY(button(QDialogButtonBox::Apply)->isEnabled());
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    // The key of the connection on the page: FTP with no user name, the server typed above and the
    // default port.
    const QString entry = UploadPasswordStore::entryKey(false, QString(), QStringLiteral("shots.example"), 21);
    QVERIFY(QTest::qWaitFor([&entry] {
        return UploadPasswordStore::self()->sessionPassword(entry) == QLatin1String("typed");
    }));
    // Without a keyring the password stays in memory and must not end up in the file instead.
    QVERIFY(!configFileContents().contains("typed"));
    // A fresh dialog shows it, with the keyring's absence explained.
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    QVERIFY(QTest::qWaitFor([this] {
        return widget<QLineEdit>("passwordLineEdit")->text() == QLatin1String("typed");
    }));
    QVERIFY(widget<QLabel>("passwordStatusLabel")->isVisible());
    // The store is one object for the whole process, so the password would outlive this test; an
    // empty one clears it.
    UploadPasswordStore::self()->setSessionPassword(entry, QString());
}

void VistrelSettingsDialogTest::passwordRoundTripThroughTheKeyring()
{
    startKeyring();
    writeConfig("[ftp]\nServer=shots.example\nUsername=me\n");
    // User name, server and port are all part of the key, so they must match the configuration
    // written above.
    const QString entry = UploadPasswordStore::entryKey(false, QStringLiteral("me"), QStringLiteral("shots.example"), 21);
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    QVERIFY(waitForPasswordField());
    auto password = widget<QLineEdit>("passwordLineEdit");
    QVERIFY(password->isEnabled());
    QVERIFY(widget<QLabel>("passwordStatusLabel")->isHidden());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->text(), QString());

    // A space and characters with a meaning in markup, to show that the text arrives unchanged.
    const QString secret = QStringLiteral("s3cr3t pass<&>");
    password->setFocus();
    QTest::keyClicks(password, secret);
    QVERIFY(button(QDialogButtonBox::Apply)->isEnabled());
    QTest::mouseClick(button(QDialogButtonBox::Apply), Qt::LeftButton);
    // The keyring is asked directly and not through UploadPasswordStore, so a password merely
    // remembered by the program does not pass. Storing takes some time, hence the wait.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), entry) == secret;
        },
        10000));
    QVERIFY(!button(QDialogButtonBox::Apply)->isEnabled());
    // Nothing is left to store here; OK only closes the dialog.
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    // The file never holds it, in any form.
    const QByteArray file = configFileContents();
    // The key is looked for as well as the text, because a password written obscured would not
    // contain the text.
    QVERIFY(!file.contains("Password"));
    QVERIFY(!file.contains(secret.toUtf8()));

    // A fresh dialog reads it back from the keyring.
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    QVERIFY(QTest::qWaitFor([this, &secret] {
        return widget<QLineEdit>("passwordLineEdit")->text() == secret;
    }));

    // Clearing the field removes the entry.
    password = widget<QLineEdit>("passwordLineEdit");
    // Fetched anew above, as the second openDialog() replaced the dialog and the earlier pointer
    // belonged to the old one.
    password->setFocus();
    QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(password, Qt::Key_Delete);
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&entry] {
            return LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), entry).isEmpty();
        },
        10000));
}

void VistrelSettingsDialogTest::cancelLeavesTheKeyringAlone()
{
    startKeyring();
    writeConfig("[ftp]\nServer=shots.example\nUsername=me\n");
    const QString entry = UploadPasswordStore::entryKey(false, QStringLiteral("me"), QStringLiteral("shots.example"), 21);
    // Stored before the dialog opens, so that the page finds it when it asks the keyring.
    QVERIFY(LoopbackKeyring::store(UploadPasswordStore::serviceName(), entry, QStringLiteral("kept")));
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    // The field is filled only when the keyring has answered; typing earlier would mix with the
    // text that arrives.
    QVERIFY(QTest::qWaitFor([this] {
        return widget<QLineEdit>("passwordLineEdit")->text() == QLatin1String("kept");
    }));
    auto password = widget<QLineEdit>("passwordLineEdit");
    password->setFocus();
    // Added to the text in the field, which then differs from the stored one and enables Apply.
    QTest::keyClicks(password, QStringLiteral("-changed"));
    QVERIFY(button(QDialogButtonBox::Apply)->isEnabled());
    QTest::mouseClick(button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // There is no signal for something that does not happen, so a wrong write gets half a second
    // to reach the keyring before the entry is read.
    QTest::qWait(500);
    QCOMPARE(LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), entry), QStringLiteral("kept"));
    // Shown again, the dialog shows what the keyring holds.
    dialog->show();
    // The same dialog asks the keyring again, so its field can still hold other text for a moment.
    QVERIFY(QTest::qWaitFor([password] {
        return password->text() == QLatin1String("kept");
    }));
}

void VistrelSettingsDialogTest::passwordFollowsTheServerShown()
{
    startKeyring();
    writeConfig("[ftp]\nServer=old.example\nUsername=me\n");
    // The two keys differ in the server alone, so the test shows that the server by itself
    // separates the passwords.
    const QString oldEntry = UploadPasswordStore::entryKey(false, QStringLiteral("me"), QStringLiteral("old.example"), 21);
    const QString newEntry = UploadPasswordStore::entryKey(false, QStringLiteral("me"), QStringLiteral("new.example"), 21);
    QVERIFY(LoopbackKeyring::store(UploadPasswordStore::serviceName(), oldEntry, QStringLiteral("of the old one")));
    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    auto password = widget<QLineEdit>("passwordLineEdit");
    QVERIFY(QTest::qWaitFor([password] {
        return password->text() == QLatin1String("of the old one");
    }));

    // Another server: the field shows what is kept for it, here nothing.
    auto server = widget<QLineEdit>("kcfg_Server");
    server->setFocus();
    QTest::keyClick(server, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(server, QStringLiteral("new.example"));
    // The old password has to leave the field first; otherwise the new one would be typed behind
    // it.
    QVERIFY(QTest::qWaitFor([password] {
        return password->text().isEmpty();
    }));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("of the new one"));
    QTest::mouseClick(button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&newEntry] {
        return LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), newEntry) == QLatin1String("of the new one");
    }));
    // Storing a password for the new server neither moves nor removes the old one.
    QCOMPARE(LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), oldEntry), QStringLiteral("of the old one"));
}

void VistrelSettingsDialogTest::oldClearPasswordMovesIntoTheKeyring()
{
    startKeyring();
    // Written as earlier versions did, through the skeleton's password item.
    {
        KConfig old(QStringLiteral("vistrelrc"), KConfig::SimpleConfig);
        QString value = QStringLiteral("from the file");
        KCoreConfigSkeleton::ItemPassword item(QStringLiteral("ftp"), QStringLiteral("Password"), value);
        item.writeConfig(&old);
        // The server is needed to form the key under which the password is to be stored.
        old.group("ftp").writeEntry("Server", "shots.example");
        old.sync();
    }
    QVERIFY(configFileContents().contains("Password"));
    // Settings has to read the file again, since it was written through another KConfig.
    Settings::self()->config()->reparseConfiguration();
    Settings::self()->read();

    // The result arrives in a callback, while a spy waits for a signal. The callback therefore
    // renames the test object, and the change of name is the signal. wait() notices only what
    // happens after it begins, so the callback has to come from the event loop.
    QSignalSpy done(this, &QObject::objectNameChanged);
    UploadPasswordStore::self()->migrateFromConfig(Settings::self()->config(), this, [this](bool moved) {
        setObjectName(moved ? QStringLiteral("moved") : QStringLiteral("kept"));
    });
    QVERIFY(done.wait(10000));
    QCOMPARE(objectName(), QStringLiteral("moved"));
    // No Username was written, so the key has none either.
    QCOMPARE(LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), UploadPasswordStore::entryKey(false, QString(), QStringLiteral("shots.example"), 21)),
             QStringLiteral("from the file"));
    const QByteArray file = configFileContents();
    QVERIFY2(!file.contains("Password"), file.constData());
    QVERIFY(file.contains("Server=shots.example"));
    // Emptied again because setObjectName() signals only a real change: a later test that sets the
    // same name would wait in vain.
    setObjectName(QString());

    QVERIFY(openDialog(QStringLiteral("FtpUploadSettingsPage")));
    // The page finds the password under the new key, as if it had been typed there.
    QVERIFY(QTest::qWaitFor([this] {
        return widget<QLineEdit>("passwordLineEdit")->text() == QLatin1String("from the file");
    }));
}

void VistrelSettingsDialogTest::oldClearPasswordStaysWithoutKeyring()
{
    // With a keyring running the password would be moved, and the test would check the wrong case.
    QVERIFY(!keyring);
    {
        KConfig old(QStringLiteral("vistrelrc"), KConfig::SimpleConfig);
        QString value = QStringLiteral("from the file");
        KCoreConfigSkeleton::ItemPassword item(QStringLiteral("ftp"), QStringLiteral("Password"), value);
        item.writeConfig(&old);
        old.group("ftp").writeEntry("Server", "shots.example");
        old.sync();
    }
    Settings::self()->config()->reparseConfiguration();
    // Waits for the callback through the object's name, as in
    // oldClearPasswordMovesIntoTheKeyring().
    QSignalSpy done(this, &QObject::objectNameChanged);
    UploadPasswordStore::self()->migrateFromConfig(Settings::self()->config(), this, [this](bool moved) {
        setObjectName(moved ? QStringLiteral("moved") : QStringLiteral("kept"));
    });
    QVERIFY(done.wait(10000));
    QCOMPARE(objectName(), QStringLiteral("kept"));
    setObjectName(QString());
    // Nothing is lost: the file keeps it and this run can use it.
    QVERIFY(configFileContents().contains("Password"));
    const QString entry = UploadPasswordStore::entryKey(false, QString(), QStringLiteral("shots.example"), 21);
    // The password is read from the file into the memory of this run, under the key of the
    // configured server.
    QCOMPARE(UploadPasswordStore::self()->sessionPassword(entry), QStringLiteral("from the file"));
    // Cleared for the tests that follow, which use the same server and the same store.
    UploadPasswordStore::self()->setSessionPassword(entry, QString());
}

int main(int argc, char **argv)
{
    // The test needs a whole VistrelApplication and not just a plain one, because openDialog()
    // goes through its slot.
    return runInApplication<VistrelSettingsDialogTest>(argc, argv);
}

#include "vistrelsettingsdialogtest.moc"
