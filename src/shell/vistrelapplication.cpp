// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "vistrelapplication.h"

#include "capturerouting.h"
#include "captureshortcut.h"
#include "commandline.h"
#include "config-ocr.h"
#include "directsave.h"
#include "displayfallback.h"
#include "fontpreloader.h"
#include "forwardedcommandline.h"
#include "globalshortcuts.h"
#include "grabber.h"
#include "heaptrimmer.h"
#include "imagefileloader.h"
#include "lastregion.h"
#include "openimagedialog.h"
#include "pictureclipboard.h"
#include "pinnedpicture.h"
#include "programicon.h"
#include "quitadaptor.h"
#include "settings.h"
#include "settingsrequest.h"
#include "shell_debug.h"
#include "shellnotification.h"
#include "snapshotpreview.h"
#include "trayicon.h"
#include "uploadpasswordstore.h"
#include "vistrelsettingsdialog.h"
#if VISTREL_WITH_OCR
#include "overlaytextcopy.h"
#endif

#include <KAboutData>
#include <KActionCollection>
#include <KDBusService>
#include <KLocalizedString>
#include <KMessageBox>

#include <QAction>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr std::chrono::milliseconds menuGoneDelay(250);
}

VistrelApplication::VistrelApplication(int &argc, char **argv, const KAboutData &aboutData)
    : VistrelApplication(argc, argv, [aboutData] {
        return aboutData;
    })
{
}

VistrelApplication::VistrelApplication(int &argc, char **argv, const std::function<KAboutData()> &makeAboutData)
    : QApplication(argc, argv)
{
    const QString displayError = DisplayFallback::settle();
    KAboutData about = makeAboutData();
    KAboutData::setApplicationData(about);

    QCommandLineParser parser;
    CommandLine::setup(parser, about);
    // Help, version and every mistake are answered by this process (the
    // instance sends them back to it): the running instance only hears of
    // command lines it can carry out.
    parser.process(*this);
    about.processCommandLine(&parser);
    const CaptureRequest request = CommandLine::request(parser);
    if (!request.error.isEmpty()) {
        std::fputs(qPrintable(QStringLiteral("vistrel: %1\n").arg(request.error)), stderr);
        ::exit(EXIT_FAILURE);
    }
    if (!displayError.isEmpty()) {
        std::fputs(qPrintable(QStringLiteral("vistrel: %1\n").arg(displayError)), stderr);
        ::exit(EXIT_FAILURE);
    }

    // A second start hands its command line to the running instance and exits with 0 here.
    dbusService = new KDBusService(KDBusService::Unique, this);
    // The starting process is answered as soon as the command line is taken:
    // carrying it out may ask the user something (an unsaved picture), and
    // the start would wait for the answer.
    connect(dbusService, &KDBusService::activateRequested, this, [this](const QStringList &arguments, const QString &) {
        if (ForwardedCommandLine::belongsToStartingProcess(arguments)) {
            dbusService->setExitValue(ForwardedCommandLine::answerInStartingProcess);
            return;
        }
        dbusService->setExitValue(0);
        QTimer::singleShot(0, this, [this, arguments] {
            newInstance(arguments);
        });
    });
    // The desktop file's actions, and the global shortcut once the installed
    // registration owns it, arrive as D-Bus action activations.
    connect(dbusService, &KDBusService::activateActionRequested, this, [this](const QString &name, const QVariant &) {
        if (QAction *action = shortcuts ? shortcuts->actions()->action(name) : nullptr) {
            QTimer::singleShot(0, action, &QAction::trigger);
        } else {
            qCWarning(VISTREL_SHELL) << "Ignoring the activation of an unknown action" << name;
        }
    });
    connect(new QuitAdaptor(this), &QuitAdaptor::quitRequested, this, &VistrelApplication::quitWhenEditorCloses, Qt::QueuedConnection);
    // A window that needs a setting asks for the dialog.
    connect(SettingsRequest::self(), &SettingsRequest::pageRequested, this, &VistrelApplication::slotConfigVistrel);

    // From here on the program runs (the branches above end it).
    const bool overlayAtOnce = request.interactive && request.delay.count() == 0;
    // The fonts the first overlay writes in are resolved while it is
    // prepared. A program that starts into the tray leaves them until the
    // first capture: the font database is several megabytes it may not need.
    if (overlayAtOnce) {
        preloadFonts();
    }
    initGUI();
    // A first start that opens the overlay at once shows it before the tray
    // icon and the global shortcuts are set up: they would hold it up by
    // about a tenth of a second, and are set up behind it once it is painted.
    if (overlayAtOnce) {
        connect(grabber, &Grabber::overlayPainted, this, &VistrelApplication::finishSetup, Qt::QueuedConnection);
    } else {
        finishSetup();
    }
    QTimer::singleShot(0, this, &VistrelApplication::initObject);
    QTimer::singleShot(0, this, [this] {
        newInstance(arguments());
    });
}

VistrelApplication::~VistrelApplication()
{
    if (editorWindow) {
        editorWindow->deleteLater();
    }
    delete preparedEditor.data();
    // The status notifier item must go before its associated widget.
    delete trayIcon;
    delete grabber.data();
}

TrayIcon *VistrelApplication::tray() const
{
    return trayIcon;
}

KActionCollection *VistrelApplication::actions() const
{
    return shortcuts ? shortcuts->actions() : nullptr;
}

int VistrelApplication::newInstance(const QStringList &arguments)
{
    QCommandLineParser parser;
    KAboutData about = KAboutData::applicationData();
    CommandLine::setup(parser, about);
    if (!parser.parse(arguments)) {
        qCWarning(VISTREL_SHELL) << "Ignoring a command line with an error:" << parser.errorText();
        return 0;
    }
    const CaptureRequest request = CommandLine::request(parser);
    if (!request.error.isEmpty()) {
        qCWarning(VISTREL_SHELL) << "Ignoring a command line with an error:" << request.error;
    } else if (request.capturesSomething()) {
        requestCapture(request);
    }
    return 0;
}

void VistrelApplication::captureScreen()
{
    CaptureRequest request;
    request.interactive = true;
    requestCapture(request);
}

void VistrelApplication::captureFullScreen()
{
    CaptureRequest request;
    request.area = CaptureArea::FullScreen;
    requestCapture(request);
}

void VistrelApplication::captureActiveWindow()
{
    CaptureRequest request;
    request.area = CaptureArea::ActiveWindowFrame;
    requestCapture(request);
}

void VistrelApplication::captureLastRegion()
{
    CaptureRequest request;
    request.area = CaptureArea::FullScreen;
    request.lastRegion = true;
    requestCapture(request);
}

void VistrelApplication::requestCapture(const CaptureRequest &request)
{
    captures->request(request);
}

void VistrelApplication::showOverlay()
{
    if (trayIcon) {
        trayIcon->activate(QPoint(0, 0));
    } else if (grabber && !grabber->isVisible()) {
        // What the tray icon's activation does with its hidden associated window.
        grabber->show();
    }
}

void VistrelApplication::slotRegionGrabbed(const QPixmap &pixmap, const QPoint &topLeft)
{
    slotQuitGrabber();
    openEditor(pixmap, topLeft);
}

void VistrelApplication::takeChoice(const TakenChoice &choice)
{
    LastRegion::remember(choice.pixels);
    // The overlay is gone before anything asks or shows.
    slotQuitGrabber();
    const QImage picture = choice.picture.toImage();
    switch (choice.action) {
    case ChoiceAction::Edit:
        openEditor(choice.picture, choice.topLeft, PictureOrigin::capture(choice.windowTitle));
        break;
    case ChoiceAction::Copy:
        if (!picture.isNull()) {
            PictureClipboard::copy(picture);
        }
        break;
    case ChoiceAction::Save:
        directSave->save(picture, choice.windowTitle);
        break;
    case ChoiceAction::Pin:
        if (!picture.isNull()) {
            PinnedPicture::pin(picture, choice.topLeft);
        }
        break;
    }
}

void VistrelApplication::tellNoLastRegion()
{
    KNotification *notification =
        ShellNotification::make(QStringLiteral("nolastregion"), LastRegion::missingText().toHtmlEscaped(), KNotification::CloseOnTimeout, this);
    notification->setActions({i18n("Capture Region…")});
    connect(notification, &KNotification::action1Activated, this, &VistrelApplication::captureScreen);
    notification->sendEvent();
}

void VistrelApplication::slotQuitGrabber()
{
    // The one grabber is made ready again rather than replaced by a new one.
    if (grabber) {
        grabber->reset();
    } else {
        setupGrabber();
    }
    // A first capture that ended before its overlay was painted.
    finishSetup();
    heapTrimmer->schedule();
}

// The user is asked whether to quit first; only then the editor asks about an
// unsaved image, and cancelling that keeps both the program and the image.
void VistrelApplication::slotQuit()
{
    if (quitting || !confirmQuit()) {
        return;
    }
    quitWhenEditorCloses();
}

void VistrelApplication::quitWhenEditorCloses()
{
    // A quit asked for again while the editor asks about its picture waits for that answer.
    if (quitting) {
        return;
    }
    quitting = true;
    const bool closed = !editorWindow || editorWindow->close();
    quitting = false;
    if (closed) {
        quit();
    }
}

bool VistrelApplication::confirmQuit()
{
    const QString text = i18n("<qt>Are you sure you want to quit <b>%1</b>?</qt>", applicationDisplayName().toHtmlEscaped());
    const KGuiItem quitItem(i18nc("@action:button", "Quit"), QStringLiteral("application-exit"));
    return KMessageBox::questionTwoActions(nullptr, text, i18nc("@title:window", "Confirm Quit From System Tray"), quitItem, KStandardGuiItem::cancel())
        == KMessageBox::PrimaryAction;
}

void VistrelApplication::initObject()
{
    editorWindow.clear();
    UploadPasswordStore::self()->migrateFromConfig(Settings::self()->config());
}

void VistrelApplication::initGUI()
{
    setQuitOnLastWindowClosed(false);
    heapTrimmer = new HeapTrimmer(this);
    captures = new CaptureRouting(
        [this] {
            return grabber && grabber->isVisible();
        },
        this);
    connect(captures, &CaptureRouting::overlayRequested, this, &VistrelApplication::showOverlay);
    connect(captures, &CaptureRouting::captured, this, [this](const QPixmap &picture, const QPoint &topLeft) {
        openEditor(picture, topLeft);
    });
    connect(captures, &CaptureRouting::lastRegionMissing, this, &VistrelApplication::tellNoLastRegion);
    directSave = new DirectSave(this);
    setupGrabber();
}

void VistrelApplication::finishSetup()
{
    if (trayIcon) {
        return;
    }
    // The icon theme is read only now: the overlay shows no icon.
    setWindowIcon(QIcon::fromTheme(programIconName()));
    if (grabber) {
        disconnect(grabber, &Grabber::overlayPainted, this, &VistrelApplication::finishSetup);
    }
    setupTrayIcon();
    setupActions();
}

void VistrelApplication::setupTrayIcon()
{
    trayIcon = new TrayIcon(this);
    connect(trayIcon, &TrayIcon::openRequested, this, &VistrelApplication::slotOpenImageFileBrowser);
    connect(trayIcon, &TrayIcon::captureRequested, this, [this] {
        QTimer::singleShot(menuGoneDelay, this, &VistrelApplication::captureScreen);
    });
    // The menu that was clicked is still on the screen, and what it covered
    // not yet painted again: the capture waits for both.
    connect(trayIcon, &TrayIcon::captureFullScreenRequested, this, [this] {
        QTimer::singleShot(menuGoneDelay, this, &VistrelApplication::captureFullScreen);
    });
    connect(trayIcon, &TrayIcon::captureActiveWindowRequested, this, [this] {
        QTimer::singleShot(menuGoneDelay, this, &VistrelApplication::captureActiveWindow);
    });
    connect(trayIcon, &TrayIcon::captureLastRegionRequested, this, [this] {
        QTimer::singleShot(menuGoneDelay, this, &VistrelApplication::captureLastRegion);
    });
    connect(trayIcon, &TrayIcon::openFileRequested, this, &VistrelApplication::openImageFile);
    connect(trayIcon, &TrayIcon::configureRequested, this, [this] {
        slotConfigVistrel();
    });
    connect(trayIcon, &TrayIcon::configureShortcutsRequested, this, &VistrelApplication::slotConfigShortcuts);
    connect(trayIcon, &TrayIcon::quitRequested, this, &VistrelApplication::slotQuit);
    connect(captures, &CaptureRouting::secondsLeftChanged, trayIcon, &TrayIcon::showCountdown);
    connect(trayIcon, &TrayIcon::countdownCancelRequested, captures, &CaptureRouting::cancelCountdown);
    trayIcon->setAssociatedWidget(grabber);
}

void VistrelApplication::setupGrabber()
{
    grabber = new Grabber(nullptr);
    if (trayIcon) {
        trayIcon->setAssociatedWidget(grabber);
    }
    connect(grabber, &Grabber::choiceTaken, this, &VistrelApplication::takeChoice);
    connect(grabber, &Grabber::quitRequested, this, &VistrelApplication::slotQuitGrabber);
#if VISTREL_WITH_OCR
    connect(grabber, &Grabber::textRequested, this, [this](const QPixmap &pixmap) {
        slotQuitGrabber();
        if (!overlayTextCopy) {
            overlayTextCopy = new OverlayTextCopy(this);
        }
        overlayTextCopy->copyText(pixmap.toImage());
    });
#endif
    // While the screen is read, before the overlay writes its first text.
    connect(grabber, &Grabber::captureStarted, this, &VistrelApplication::preloadFonts);
    // Once the overlay is on the screen, before the user has chosen anything.
    connect(grabber, &Grabber::overlayPainted, this, &VistrelApplication::prepareEditor, Qt::QueuedConnection);
}

void VistrelApplication::preloadFonts()
{
    if (fontsPreloaded) {
        return;
    }
    fontsPreloaded = true;
    new FontPreloader(Grabber::fonts(), this);
}

void VistrelApplication::prepareEditor()
{
    if (editorWindow || preparedEditor) {
        return;
    }
    preparedEditor = new SnapshotPreview(nullptr);
    preparedEditor->setAttribute(Qt::WA_DeleteOnClose);
    connect(preparedEditor, &QObject::destroyed, heapTrimmer, &HeapTrimmer::schedule);
}

void VistrelApplication::setupActions()
{
    shortcuts = new GlobalShortcuts(this);
    connect(shortcuts, &GlobalShortcuts::configureRequested, this, &VistrelApplication::slotConfigShortcuts);
    connect(shortcuts, &GlobalShortcuts::changed, this, &VistrelApplication::showShortcutsInForce);
    shortcuts->add(QStringLiteral("capture"), i18n("Capture desktop"), {QKeySequence(Qt::META | Qt::Key_Print)}, [this] {
        captureScreen();
    });
    // No default keys: nothing to clash with the desktop's own.
    shortcuts->add(QStringLiteral("capture-fullscreen"), i18n("Capture Full Screen"), {}, [this] {
        captureFullScreen();
    });
    shortcuts->add(QStringLiteral("capture-active-window"), i18n("Capture Active Window"), {}, [this] {
        captureActiveWindow();
    });
    shortcuts->add(QStringLiteral("capture-last-region"), i18n("Capture Last Region"), {}, [this] {
        captureLastRegion();
    });
    showShortcutsInForce();
    shortcuts->tellWhenTaken(QStringLiteral("capture"));
}

void VistrelApplication::showShortcutsInForce()
{
    const auto actions = shortcuts->actions()->actions();
    for (QAction *action : actions) {
        trayIcon->showEntryShortcut(action->objectName(), shortcuts->keysOf(action->objectName()));
    }
    trayIcon->showCaptureShortcut(CaptureShortcut::of(shortcuts->actions()->action(QStringLiteral("capture"))));
}

void VistrelApplication::slotConfigShortcuts()
{
    shortcuts->configure();
}

void VistrelApplication::slotConfigVistrel(const QString &page)
{
    const QString name = QStringLiteral("settings");
    // Not KConfigDialog::exists(): it names the oldest dialog until that one
    // is deleted, so one requested before then would stay open.
    const auto windows = topLevelWidgets();
    for (QWidget *window : windows) {
        auto previous = qobject_cast<VistrelSettingsDialog *>(window);
        if (previous && previous->objectName() == name) {
            previous->close();
            previous->deleteLater();
        }
    }
    auto dialog = new VistrelSettingsDialog(nullptr, name, Settings::self());
    dialog->show(page);
}

void VistrelApplication::slotOpenImageFileBrowser()
{
    // Asked for again while it is open (over D-Bus, say), the dialog comes to the front.
    if (openImageDialog.isShown()) {
        openImageDialog.raise();
        return;
    }
    const QString path = openImageDialog.ask();
    if (!path.isEmpty()) {
        openImageFile(path);
    }
}

void VistrelApplication::openImageFile(const QString &path)
{
    ImageFileLoader loader(path);
    QString message;
    if (!loader.load()) {
        message = loader.errorMessage();
    } else if (!openEditor(QPixmap::fromImage(loader.image()), QPoint(), PictureOrigin::file(path))) {
        message = i18n("<b>%1</b> is not a valid image file", path.toHtmlEscaped());
    }
    if (!message.isEmpty()) {
        KMessageBox::error(nullptr, message, QString());
    }
}

bool VistrelApplication::openEditor(const QPixmap &pixmap, const QPoint &topLeft, const PictureOrigin &origin)
{
    if (pixmap.isNull()) {
        return false;
    }
    bool created = false;
    if (!editorWindow) {
        if (!preparedEditor) {
            prepareEditor();
        }
        editorWindow = preparedEditor;
        preparedEditor.clear();
        created = true;
    }
    if (!editorWindow->setPixmap(pixmap, origin)) {
        // The user keeps the picture the editor holds; the new one is dropped.
        return true;
    }
    editorWindow->fitToScreen();
    editorWindow->show();
    editorWindow->raise();
    editorWindow->activateWindow();
    // A new window opens where the region was; an open one keeps its place.
    if (created && !topLeft.isNull()) {
        editorWindow->moveOnScreen(topLeft);
    }
    return true;
}
