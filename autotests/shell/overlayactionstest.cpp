// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// What the overlay's keys do with a choice, given with the session's real
// pointer and keyboard: Ctrl+C copies it, Ctrl+S saves it without the editor
// (asking for a folder the first time), Ctrl+P pins it, Enter opens it in
// the editor named by the file-name pattern; and the last region captured
// again after the desktop changed. What the user gets is read back: the
// clipboard, the files, the screen, the notifications and what the file
// manager was asked to show.

#include "applicationtestmain.h"
#include "vistrelapplication.h"

#include "clipboardreader.h"
#include "filemanagerlog.h"
#include "grabber.h"
#include "menuentry.h"
#include "modaldialoganswerer.h"
#include "notificationlog.h"
#include "patternwindow.h"
#include "pinnedpicture.h"
#include "plainxconnection.h"
#include "recentcaptures.h"
#include "settings.h"
#include "shownpixels.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "testsettings.h"
#include "trayicon.h"

#include <KActionCollection>
#include <KConfigGroup>
#include <KLineEdit>
#include <KSharedConfig>

#include <QDBusInterface>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace
{
const QString windowTitle = QStringLiteral("Notes: a/b");

void xdotool(const QString &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments.split(QLatin1Char(' ')));
}

QString at(const QPoint &point)
{
    return QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
}

QImage clipboardPicture()
{
    return ClipboardReader::png().convertToFormat(QImage::Format_RGB32);
}

enum class Choice { Rectangle, Window };
}
Q_DECLARE_METATYPE(Choice)

class OverlayActionsTest : public QObject
{
    Q_OBJECT

public:
    explicit OverlayActionsTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void copyPutsExactlyTheChosenPixelsOnTheClipboard_data();
    void copyPutsExactlyTheChosenPixelsOnTheClipboard();
    void saveAsksForAFolderTheFirstTimeThenSavesStraight();
    void enterOpensTheEditorNamedByThePattern();
    void pinStaysWhereTheRegionWas();
    void lastRegionIsTheSameRectangleAfterTheDesktopChanged_data();
    void lastRegionIsTheSameRectangleAfterTheDesktopChanged();
    void lastRegionWithoutARegionSaysSo();

private:
    Grabber *openOverlay();
    // The part of the screen that choose() chooses.
    QRect chosenArea(Choice choice);
    // Chooses in the overlay with the real pointer.
    void choose(Choice choice);
    // Picks the window whose client area is @p area.
    void pick(const QRect &area);
    // A window of the X server's own with a title to put in file names, and its client area.
    QRect showTitledWindow();
    // The part of the screen as it is now, before the overlay covers it.
    QImage shownNow(Choice choice);
    // Presses keys on the overlay and waits until it is gone.
    bool confirm(const QString &keys);
    SnapshotPreview *waitForEditor();
    bool setShortcut(const QString &action, const QList<int> &keys);

    VistrelApplication *app;
    PlainXConnection x;
    PatternWindow window;
    // A folder of each case's own.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ModalDialogAnswerer> answerer;
    xcb_window_t titled = 0;
};

void OverlayActionsTest::initTestCase()
{
    QVERIFY(x.isValid());
    QVERIFY(window.showAt(QPoint(300, 200)));
}

void OverlayActionsTest::cleanupTestCase()
{
    if (titled) {
        x.destroyWindow(titled);
    }
    setShortcut(QStringLiteral("capture-last-region"), {});
}

void OverlayActionsTest::init()
{
    TestSettings::reset();
    KSharedConfig::Ptr state = KSharedConfig::openStateConfig();
    state->deleteGroup("FileNames");
    state->deleteGroup("LastRegion");
    state->sync();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    answerer = std::make_unique<ModalDialogAnswerer>();
    window.coverLater(QColor(), 0);
    QTest::qWait(100);
}

void OverlayActionsTest::cleanup()
{
    if (Grabber *grabber = ShownWindows::first<Grabber>()) {
        QTest::keyClick(grabber, Qt::Key_Escape);
    }
    if (SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>()) {
        answerer->expectButton(QStringLiteral("Discard"));
        editor->close();
    }
    QTRY_VERIFY(!ShownWindows::first<SnapshotPreview>());
    for (PinnedPicture *pin : ShownWindows::all<PinnedPicture>()) {
        pin->close();
    }
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
    answerer.reset();
}

bool OverlayActionsTest::setShortcut(const QString &action, const QList<int> &keys)
{
    QDBusInterface daemon(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    const QStringList id{QStringLiteral("vistrel"), action, QStringLiteral("Vistrel"), app->actions()->action(action)->text()};
    return daemon.call(QStringLiteral("setForeignShortcut"), id, QVariant::fromValue(keys)).type() == QDBusMessage::ReplyMessage;
}

Grabber *OverlayActionsTest::openOverlay()
{
    QMetaObject::invokeMethod(app, "captureScreen");
    Grabber *grabber = nullptr;
    if (!QTest::qWaitFor([&] {
            return (grabber = ShownWindows::first<Grabber>()) && grabber->geometry() == grabber->screen()->geometry();
        })
        || !QTest::qWaitForWindowExposed(grabber)) {
        return nullptr;
    }
    // The overlay takes the pointer and the keyboard right after it is mapped.
    QTest::qWait(200);
    return grabber;
}

QRect OverlayActionsTest::chosenArea(Choice choice)
{
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // The window inside its frame, or a rectangle inside it.
    return choice == Choice::Window ? QRect(origin, window.size()) : QRect(origin + QPoint(40, 30), QSize(240, 160));
}

void OverlayActionsTest::choose(Choice choice)
{
    const QRect area = chosenArea(choice);
    if (choice == Choice::Window) {
        pick(area);
        return;
    }
    xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1").arg(at(area.topLeft()), at(area.center()), at(area.bottomRight())));
}

void OverlayActionsTest::pick(const QRect &area)
{
    // The overlay points at the window under the pointer once it moves
    // (moves that come together are one); then a click without moving picks it.
    xdotool(QStringLiteral("mousemove %1").arg(at(area.center() + QPoint(7, 7))));
    QTest::qWait(100);
    xdotool(QStringLiteral("mousemove %1 click 1").arg(at(area.center())));
}

QRect OverlayActionsTest::showTitledWindow()
{
    if (!titled) {
        titled = x.createWindow(QRect(900, 250, 320, 200), 0x2266aa, windowTitle.toUtf8());
    }
    return titled ? x.clientArea(titled) : QRect();
}

QImage OverlayActionsTest::shownNow(Choice choice)
{
    return x.readStill(chosenArea(choice));
}

bool OverlayActionsTest::confirm(const QString &keys)
{
    xdotool(QStringLiteral("key ") + keys);
    return QTest::qWaitFor([] {
        return !ShownWindows::first<Grabber>();
    });
}

SnapshotPreview *OverlayActionsTest::waitForEditor()
{
    SnapshotPreview *editor = nullptr;
    if (!QTest::qWaitFor([&] {
            return (editor = ShownWindows::first<SnapshotPreview>());
        })
        || !QTest::qWaitForWindowExposed(editor)) {
        return nullptr;
    }
    return editor;
}

void OverlayActionsTest::copyPutsExactlyTheChosenPixelsOnTheClipboard_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::newRow("a dragged rectangle") << Choice::Rectangle;
    QTest::newRow("a picked window") << Choice::Window;
}

void OverlayActionsTest::copyPutsExactlyTheChosenPixelsOnTheClipboard()
{
    QFETCH(Choice, choice);
    const QImage expected = shownNow(choice);
    QVERIFY(openOverlay());
    choose(choice);
    const NotificationLog notifications;
    QVERIFY(confirm(QStringLiteral("ctrl+c")));
    // A window is captured live, a moment after the overlay went.
    QString difference;
    QTRY_VERIFY2((difference = ShownPixels::firstDifference(clipboardPicture(), expected)).isEmpty(), qPrintable(difference));
    // Without the editor, and said so.
    QVERIFY(!ShownWindows::first<SnapshotPreview>());
    if (NotificationLog::isRecording()) {
        QCOMPARE(notifications.waitFor(QStringLiteral("copied")).value(QStringLiteral("body")).toString(), QStringLiteral("The picture is on the clipboard."));
    }
}

void OverlayActionsTest::saveAsksForAFolderTheFirstTimeThenSavesStraight()
{
    Settings::self()->setFilenamePattern(QStringLiteral("shot-%n %t"));
    const NotificationLog notifications;

    // The first time: no default folder, so the user is asked for one.
    const QRect titledArea = showTitledWindow();
    QVERIFY(!titledArea.isNull());
    const QImage windowShown = x.readStill(titledArea);
    QVERIFY(openOverlay());
    pick(titledArea);
    answerer->expect([this](QWidget *dialog) {
        auto chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(folder->path());
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    });
    QVERIFY(confirm(QStringLiteral("ctrl+s")));
    // The window's title, in what a file name may hold.
    const QString first = folder->filePath(QStringLiteral("shot-1 Notes_ a_b.png"));
    QTRY_VERIFY2(QFile::exists(first), qPrintable(QDir(folder->path()).entryList().join(QLatin1Char(','))));
    QVERIFY(answerer->allAnswered());
    QCOMPARE(ShownPixels::firstDifference(QImage(first).convertToFormat(QImage::Format_RGB32), windowShown), QString());
    QCOMPARE(QDir(Settings::defaultSaveLocationUrl()).canonicalPath(), QDir(folder->path()).canonicalPath());
    QVERIFY(!ShownWindows::first<SnapshotPreview>());

    if (NotificationLog::isRecording()) {
        const QJsonObject saved = notifications.waitFor(QStringLiteral("imagesaved"));
        QCOMPARE(saved.value(QStringLiteral("body")).toString(), QStringLiteral("Image saved successfully as %1").arg(first));
        QCOMPARE(NotificationLog::urls(saved), QStringList{QUrl::fromLocalFile(first).toString()});
        QCOMPARE(NotificationLog::buttons(saved), (QStringList{QStringLiteral("Open"), QStringLiteral("Show in Folder")}));
        if (FileManagerLog::isRecording()) {
            const FileManagerLog fileManager;
            QVERIFY(NotificationLog::click(saved, QStringLiteral("Show in Folder")));
            QVERIFY(fileManager.waitForShownItems({QUrl::fromLocalFile(first).toString()}));
        }
    }

    // Then straight into that folder, with the next count; a rectangle has no title.
    const QImage rectangleShown = shownNow(Choice::Rectangle);
    QVERIFY(openOverlay());
    choose(Choice::Rectangle);
    QVERIFY(confirm(QStringLiteral("ctrl+s")));
    const QString second = folder->filePath(QStringLiteral("shot-2.png"));
    QTRY_VERIFY2(QFile::exists(second), qPrintable(QDir(folder->path()).entryList().join(QLatin1Char(','))));
    QCOMPARE(ShownPixels::firstDifference(QImage(second).convertToFormat(QImage::Format_RGB32), rectangleShown), QString());
    QCOMPARE(answerer->seen.size(), 1);

    // Both among the recent captures, the newer first.
    const QList<RecentCapture> recent = RecentCaptures::self()->entries();
    QVERIFY(recent.size() >= 2);
    QCOMPARE(recent.at(0).file, QUrl::fromLocalFile(second));
    QCOMPARE(recent.at(1).file, QUrl::fromLocalFile(first));
}

void OverlayActionsTest::enterOpensTheEditorNamedByThePattern()
{
    Settings::self()->setFilenamePattern(QStringLiteral("shot-%n %t"));
    Settings::self()->setDontAskSaveLocation(true);
    Settings::self()->setDefaultSaveLocationUrl(folder->path());
    const QRect titledArea = showTitledWindow();
    QVERIFY(!titledArea.isNull());
    const QImage shown = x.readStill(titledArea);
    QVERIFY(openOverlay());
    pick(titledArea);
    QVERIFY(confirm(QStringLiteral("Return")));
    SnapshotPreview *editor = waitForEditor();
    QVERIFY(editor);
    auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    QCOMPARE(ShownPixels::waitForScene(canvas, shown), QString());
    auto name = editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"));
    QCOMPARE(name->text(), QStringLiteral("shot-1 Notes_ a_b"));

    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
    QVERIFY(QFile::exists(folder->filePath(QStringLiteral("shot-1 Notes_ a_b.png"))));

    // The next capture counts on from the file written.
    QVERIFY(openOverlay());
    choose(Choice::Rectangle);
    QVERIFY(confirm(QStringLiteral("Return")));
    QTRY_COMPARE(name->text(), QStringLiteral("shot-2"));
}

void OverlayActionsTest::pinStaysWhereTheRegionWas()
{
    const QRect region = chosenArea(Choice::Rectangle);
    const QImage frozen = shownNow(Choice::Rectangle);
    QVERIFY(openOverlay());
    choose(Choice::Rectangle);
    QVERIFY(confirm(QStringLiteral("ctrl+p")));
    PinnedPicture *pin = nullptr;
    QTRY_VERIFY((pin = ShownWindows::first<PinnedPicture>()));
    QVERIFY(QTest::qWaitForWindowExposed(pin));
    QTRY_COMPARE(pin->frameGeometry(), region);
    // The window under it changes; the pin still shows what was chosen.
    window.coverLater(Qt::red, 0);
    QTRY_COMPARE(x.read(QRect(window.mapToGlobal(QPoint(5, 5)), QSize(1, 1))).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(ShownPixels::firstDifference(x.readStill(region), frozen), QString());
}

void OverlayActionsTest::lastRegionIsTheSameRectangleAfterTheDesktopChanged_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("the tray entry") << QStringLiteral("tray");
    QTest::newRow("the global shortcut") << QStringLiteral("super+shift+r");
}

void OverlayActionsTest::lastRegionIsTheSameRectangleAfterTheDesktopChanged()
{
    QFETCH(QString, road);
    QVERIFY(setShortcut(QStringLiteral("capture-last-region"), {int(Qt::META | Qt::SHIFT | Qt::Key_R)}));
    const QRect region = chosenArea(Choice::Rectangle);
    QVERIFY(openOverlay());
    choose(Choice::Rectangle);
    // Any key that takes the choice makes it the last region.
    QVERIFY(confirm(QStringLiteral("ctrl+c")));

    // The desktop changes: a green window over part of the region.
    window.coverLater(Qt::green, 0);
    QTRY_COMPARE(x.read(QRect(region.topLeft(), QSize(1, 1))).pixelColor(0, 0), QColor(Qt::green));
    const QImage now = x.readStill(region);

    if (road == QLatin1String("tray")) {
        QVERIFY(clickMenuEntry(app->tray()->contextMenu(), QStringLiteral("capture-last-region")));
    } else {
        // The daemon may miss a press right after the key was set.
        for (int attempt = 0; attempt < 10 && !ShownWindows::first<SnapshotPreview>(); ++attempt) {
            xdotool(QStringLiteral("key ") + road);
            (void)QTest::qWaitFor(
                [] {
                    return ShownWindows::first<SnapshotPreview>();
                },
                1000);
        }
    }
    SnapshotPreview *editor = waitForEditor();
    QVERIFY(editor);
    // No overlay: the same rectangle, as the screen shows it now.
    QVERIFY(!ShownWindows::first<Grabber>());
    auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    QCOMPARE(canvas->sceneRect(), QRectF(QPointF(0, 0), region.size()));
    QCOMPARE(ShownPixels::waitForScene(canvas, now), QString());
}

void OverlayActionsTest::lastRegionWithoutARegionSaysSo()
{
    if (!NotificationLog::isRecording()) {
        QSKIP("no notification recorder in this session");
    }
    const NotificationLog notifications;
    QVERIFY(clickMenuEntry(app->tray()->contextMenu(), QStringLiteral("capture-last-region")));
    const QJsonObject told = notifications.waitFor(QStringLiteral("nolastregion"));
    QCOMPARE(told.value(QStringLiteral("body")).toString(),
             QStringLiteral("No region has been chosen yet: choose one with Capture Region first, then Capture Last Region takes it again."));
    QVERIFY(!ShownWindows::first<SnapshotPreview>());
    // Its button opens the overlay.
    QVERIFY(NotificationLog::click(told, QStringLiteral("Capture Region…")));
    QTRY_VERIFY(ShownWindows::first<Grabber>());
}

int main(int argc, char **argv)
{
    return runInApplication<OverlayActionsTest>(argc, argv);
}

#include "overlayactionstest.moc"
