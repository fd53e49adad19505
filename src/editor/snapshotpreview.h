// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>

#include <memory>

class ImageSaver;
class ImageUploader;
class KJob;
class QIODevice;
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
    /// false when the user chose to keep the current one.
    bool setPixmap(const QPixmap &pixmap);

    /// The image with its annotations flattened in, at the scene's size.
    QPixmap getFinalPixmap() const;

    /// Asks about an unsaved image; true means the caller may go on.
    bool saveAndContinueAction(SaveAndContinueReason reason);

    /// Keeps the tool bars within the size of the image column.
    void setToolbarsMaxSize();

    /// Writes the final image to an open device; false with lastErrorString() on failure.
    bool saveImage(QIODevice *device, const QByteArray &format);

    QString generateScreenFilename() const;

    /// The cleaned name of the name line with the chosen format as extension;
    /// the line is corrected to show the name used.
    QString filenameFromLineEdit();

    /// Whether the picture differs from what was last saved: no save yet, or
    /// annotations changed since.
    bool isImageModified() const;

    QString lastErrorString() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void slotUpload();
    void slotUploading(KJob *job, unsigned long percent);
    void slotUploadResult(KJob *job);
    void slotPrintUploadInfo(KJob *job, const QString &plain);
    void slotCancelUpload();
    void slotSaveAs();

private:
    void init();
    /// The whole save flow; true only when the file was written.
    bool saveToChosenLocation();
    /// The picture last written counts as saved.
    void markImageSaved();
    void connectUploadJob(KJob *job);

    std::unique_ptr<Ui_SnapshotPreview> form;
    VistrelGraphicsToolkit *toolkit = nullptr;
    ImageSaver *saver = nullptr;
    ImageUploader *uploader = nullptr;
    bool hasImage = false;
    /// What the last successful save or upload wrote, to tell later edits apart; null before one.
    QImage savedImage;
};
