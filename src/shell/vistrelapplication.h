// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturerequest.h"
#include "openimagedialog.h"
#include "pictureorigin.h"

#include <QApplication>
#include <QPointer>

#include <functional>

class CaptureRouting;
class DirectSave;
class GlobalShortcuts;
class Grabber;
class HeapTrimmer;
class KAboutData;
class KActionCollection;
class KDBusService;
class OverlayTextCopy;
class QPixmap;
class SnapshotPreview;
class TrayIcon;
struct TakenChoice;

/**
 * The application object and the single instance of Vistrel in the session.
 *
 * It lives in the tray, keeps one hidden Grabber ready as the tray icon's
 * associated window and turns every capture request into the activation of
 * the tray icon.
 */
class VistrelApplication : public QApplication
{
    Q_OBJECT

public:
    /// The about data is made once the application object exists: texts
    /// translated before that stay untranslated.
    VistrelApplication(int &argc, char **argv, const std::function<KAboutData()> &makeAboutData);
    /// For about data without translated texts.
    VistrelApplication(int &argc, char **argv, const KAboutData &aboutData);
    ~VistrelApplication() override;

    /// Handles the command line of one start of the program, the first included.
    int newInstance(const QStringList &arguments);

    TrayIcon *tray() const;
    KActionCollection *actions() const;

public Q_SLOTS:
    void slotConfigVistrel(const QString &page = QString());
    void slotConfigShortcuts();
    void slotOpenImageFileBrowser();

private Q_SLOTS:
    void slotRegionGrabbed(const QPixmap &pixmap, const QPoint &topLeft);
    void slotQuitGrabber();
    void initObject();
    void captureScreen();
    void captureFullScreen();
    void captureActiveWindow();
    void captureLastRegion();
    void slotQuit();

private:
    void initGUI();
    void setupGrabber();
    // The tray icon and the global shortcuts.
    void finishSetup();
    void setupTrayIcon();
    void setupActions();
    /// The global keys the daemon has in force, in the tray's tool tip and menu.
    void showShortcutsInForce();
    bool openEditor(const QPixmap &pixmap, const QPoint &topLeft, const PictureOrigin &origin = PictureOrigin());
    /// Opens the image file at @p path in the editor, or says why it cannot.
    void openImageFile(const QString &path);
    /// Does what the key that confirmed a choice in the overlay asks.
    void takeChoice(const TakenChoice &choice);
    /// Says that there is no last region yet, with a button for the overlay.
    void tellNoLastRegion();
    /// Builds the editor window, hidden, while the overlay waits for the
    /// user, so that a confirmed capture only hands it the picture.
    void prepareEditor();
    /// Has the fonts the overlay writes in resolved on a thread of their
    /// own, once: the first capture finds them ready or nearly so.
    void preloadFonts();
    bool confirmQuit();
    /// Every quit ends here: the editor asks about an unsaved picture, and
    /// the program ends unless the user keeps it.
    void quitWhenEditorCloses();
    /// Every capture request goes to the routing.
    void requestCapture(const CaptureRequest &request);
    void showOverlay();

    KDBusService *dbusService = nullptr;
    // Null until finishSetup().
    TrayIcon *trayIcon = nullptr;
    // The one grabber, which is the tray icon's associated window.
    QPointer<Grabber> grabber;
    QPointer<SnapshotPreview> editorWindow;
    // Built and never shown; it becomes the editor window when one is opened.
    QPointer<SnapshotPreview> preparedEditor;
    // Null until finishSetup().
    GlobalShortcuts *shortcuts = nullptr;
    CaptureRouting *captures = nullptr;
    DirectSave *directSave = nullptr;
    HeapTrimmer *heapTrimmer = nullptr;
    // Made at the first text asked for in the overlay.
    OverlayTextCopy *overlayTextCopy = nullptr;
    bool fontsPreloaded = false;
    bool quitting = false;
    OpenImageDialog openImageDialog;
};
