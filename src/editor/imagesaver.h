// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPixmap>
#include <QUrl>

#include <functional>

class PreparedImageFile;
class QIODevice;

/**
 * Writes the editor's picture: the save flow of the Save button (where to,
 * the overwrite question, a local or remote write, the notification) and the
 * writing of the picture into a device, which uploading uses too.
 */
class ImageSaver : public QObject
{
    Q_OBJECT

public:
    using PictureSource = std::function<QPixmap()>;
    using NameSource = std::function<QString()>;

    /// @p finalPicture gives the picture with its annotations, @p fileName the
    /// file's name with its extension, @p files its encoded files; message
    /// boxes are put on @p window.
    ImageSaver(QWidget *window, const PictureSource &finalPicture, const NameSource &fileName, PreparedImageFile *files);
    ~ImageSaver() override;

    /// Writes the picture to an open device; false with lastErrorString() on failure.
    bool saveImage(QIODevice *device, const QByteArray &format);

    /// The picture with its annotations as it is now, which becomes the last written one.
    QPixmap pictureToWrite();

    struct Encoded {
        QByteArray data;
        /// Empty when the picture was encoded.
        QString error;
    };
    /// The file of @p format holding @p picture; safe on any thread.
    static Encoded encode(const QImage &picture, const QByteArray &format);
    /// The same for a picture of pictureToWrite(), handed to @p receiver on
    /// this thread after this call; made on another thread, or earlier.
    void encodeLater(const QPixmap &picture, const QByteArray &format, QObject *context, const std::function<void(const Encoded &)> &receiver);

    /// The whole save flow; true only when the file was written.
    bool saveToChosenLocation();

    /// The folder of the file the picture was opened from, empty for a
    /// capture. Save writes there when it asks for no folder and the folder
    /// is writable, and the folder prompt starts there.
    void setOwnFolder(const QUrl &folder);

    QString lastErrorString() const;
    /// The picture of the latest saveImage().
    QPixmap lastWrittenImage() const;

private:
    bool writeLocalFile(const QString &path, const QByteArray &format);
    bool writeRemoteFile(const QUrl &url, const QByteArray &format);
    void notifySaved(const QUrl &directory);

    QWidget *window;
    PictureSource finalPicture;
    NameSource fileName;
    PreparedImageFile *files;
    QString lastError;
    QPixmap lastWritten;
    QUrl ownFolder;
    bool saving = false;
};
