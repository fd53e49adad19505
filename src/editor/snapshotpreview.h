// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "pictureorigin.h"
#include "proposedfilename.h"

#include <QFrame>
#include <QMargins>
#include <QPixmap>

#include <memory>
#include <optional>

class EditorActions;
class EditorTextCopy;
class ImageSaver;
class KActionCollection;
class ImageUploader;
class PictureWriter;
class QAction;
class PreparedImageFile;
class QIODevice;
class QMimeData;
class Ui_SnapshotPreview;
class VistrelGraphicsToolkit;

/**
 * The editor window: the annotation canvas with the drawing tools, the
 * property tool bar and the name, format and save controls.
 *
 * It never drops a picture the user has not saved or discarded: closing it
 * or giving it a new image asks first, and a save that did not write keeps
 * the picture.
 */
class SnapshotPreview : public QFrame
{
    Q_OBJECT

public:
    enum SaveAndContinueReason {
        CloseEditor = 0,
        ReplaceImage = 1,
    };

    explicit SnapshotPreview(QWidget *parent = nullptr);
    explicit SnapshotPreview(const QPixmap &pixmap, QWidget *parent = nullptr);
    ~SnapshotPreview() override;

    /// Shows a new image, after asking what to do with an unsaved one;
    /// false when the user chose to keep the current one. A picture opened
    /// from a file is saved under that file's name, in its format and
    /// folder, unless the user chooses otherwise; a capture gets the name of
    /// the file-name pattern.
    bool setPixmap(const QPixmap &pixmap, const PictureOrigin &origin = PictureOrigin());

    /// The image with its annotations flattened in, at the scene's size.
    QPixmap getFinalPixmap() const;

    /// Asks about an unsaved image; true means the caller may go on.
    bool saveAndContinueAction(SaveAndContinueReason reason);

    /// Keeps the tool bars within the size of the image column.
    void setToolbarsMaxSize();

    /// Sizes the window to show the whole picture where the screen has room
    /// for it with the window manager's frame; else the window takes the room
    /// there is and the picture is shown fitted to it.
    /// A new window's frame is known once the window manager has framed it:
    /// it is fitted again then.
    void fitToScreen();
    /// Places the frame's top-left corner at frameTopLeft, or as near as
    /// keeps the window on the screen.
    void moveOnScreen(const QPoint &frameTopLeft);

    /// Writes the final image to an open device; false with lastErrorString() on failure.
    bool saveImage(QIODevice *device, const QByteArray &format);

    /// A new name from the file-name pattern for the picture shown.
    QString generateScreenFilename();

    /// The cleaned name of the name line with the chosen format as extension;
    /// the line is corrected to show the name used.
    QString filenameFromLineEdit();
    /// The format chosen in the format box: "png" or "jpg".
    QString chosenFormat() const;

    /// Whether the edits are not where the last successful save or upload
    /// left them: no save yet, or edits made, undone or redone since. It
    /// changes nothing on screen.
    bool isImageModified() const;

    QString lastErrorString() const;

    /// The editor's commands with their keys ("editor"): the shortcuts dialog
    /// of the editor shows them, and an action added to it works in the window.
    KActionCollection *actionCollection() const;

public Q_SLOTS:
    /// Puts the final image on the clipboard as image/png, the pixels Save writes.
    void copyToClipboard();
    /// Recognizes the text of the picture, or of the selected boxes, without
    /// the annotations, and shows it to be corrected and copied.
    void copyText();
    /// Shows the final image in a window of its own above the others.
    void pinToScreen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private Q_SLOTS:
    void slotUpload();
    void slotSaveAs();

private:
    void init();
    void setUpActions();
    /// The zoom button's text and menu follow the canvas.
    void showZoom();
    void loadIcons();
    QMargins windowManagerFrame() const;
    /// Fits the window again while the window manager's frame around it changes.
    void refitToFrame();
    QRect availableArea(const QPoint &at) const;
    void fitNameField();
    /// The whole save flow; true only when the file was written.
    bool saveToChosenLocation();
    /// The picture of @p revision was written: it counts as saved while the edits are still there.
    void markImageSaved(int revision);
    /// A file was written under @p name (with its extension).
    void nameWritten(const QString &name);
    /// The final image for a drag: image/png and a PNG file in the drag-out folder.
    QMimeData *dragData();

    std::unique_ptr<Ui_SnapshotPreview> form;
    VistrelGraphicsToolkit *toolkit = nullptr;
    PreparedImageFile *preparedFile = nullptr;
    PictureWriter *writer = nullptr;
    ImageSaver *saver = nullptr;
    ImageUploader *uploader = nullptr;
    EditorActions *actions = nullptr;
    QAction *fitToWindowAction = nullptr;
    // Null where text recognition is not built in.
    EditorTextCopy *textCopy = nullptr;
    bool hasImage = false;
    PictureOrigin origin;
    ProposedFileName proposedName;
    /// The format chosen before a file was opened, for the next capture.
    std::optional<int> formatBeforeOpening;
    /// The frame the last fit took, and whether the window manager has yet to frame the window.
    QMargins fittedFrame;
    bool fitAwaitsFrame = false;
    std::optional<QPoint> wantedFramePosition;
};
