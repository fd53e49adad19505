// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "encodedimage.h"

#include <QObject>
#include <QPixmap>

#include <functional>

class PreparedImageFile;
class QIODevice;
class QUrl;
class QWidget;

/**
 * Writes the editor's final picture into a device, a local file or a remote
 * one, and hands out its encoded file for uploading. It asks the user
 * nothing: the save flow and the upload decide where the picture goes.
 */
class PictureWriter : public QObject
{
    Q_OBJECT

public:
    /// The final picture and the state of the edits it shows.
    struct Picture {
        QPixmap pixmap;
        /// The undo stack's index when the picture was taken.
        int revision = -1;
    };
    using PictureSource = std::function<Picture()>;

    /// @p finalPicture gives the picture as it is now; @p files makes its files ahead.
    PictureWriter(const PictureSource &finalPicture, PreparedImageFile *files, QObject *parent);
    ~PictureWriter() override;

    /// The picture as it is now, which becomes the last written one.
    Picture pictureToWrite();
    /// The picture of the latest pictureToWrite(): the one of the notifications.
    Picture lastWritten() const;

    /// Writes the picture to an open device; false with errorString() on failure.
    bool write(QIODevice *device, const QByteArray &format);
    /// Writes the picture into @p file, whole or not at all where it is
    /// local; a remote transfer's questions go to @p jobWindow. False with
    /// errorString() on failure.
    bool writeFile(const QUrl &file, const QByteArray &format, QWidget *jobWindow);
    /// The file of a picture of pictureToWrite() in @p format, handed to @p
    /// receiver on this thread after this call; made on another thread, or earlier.
    void encodeLater(const QPixmap &picture, const QByteArray &format, QObject *context, const std::function<void(const EncodedImage &)> &receiver);

    QString errorString() const;

    /// The image format of a file named @p name, PNG where its extension names none.
    static QByteArray formatOfName(const QString &name);

private:
    bool writeLocalFile(const QString &path, const QByteArray &format);
    bool writeRemoteFile(const QUrl &url, const QByteArray &format, QWidget *jobWindow);

    PictureSource finalPicture;
    PreparedImageFile *files;
    Picture written;
    QString error;
};
