// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascontent.h"
#include "imagesaver.h"

#include <QObject>
#include <QPixmap>

#include <functional>
#include <future>
#include <memory>

class QTimer;
class SnapshotCanvas;

/**
 * The final picture and its file as Save and Upload write them, made ahead:
 * once the editor has been idle for a moment after an edit, the picture is
 * flattened (the selection stays as it is on the screen) and encoded on
 * another thread. It serves only while the canvas shows exactly what it was
 * made of; the pictures made at a click are kept the same way, so that a
 * later Save or Upload of the same edits reuses them.
 */
class PreparedImageFile : public QObject
{
    Q_OBJECT

public:
    using FormatSource = std::function<QString()>;
    using Receiver = std::function<void(const ImageSaver::Encoded &)>;

    /// @p format gives the format the next write will most likely use.
    PreparedImageFile(SnapshotCanvas *canvas, const FormatSource &format, QObject *parent);
    ~PreparedImageFile() override;

    /// What SnapshotCanvas::finalPixmap() gives, without flattening again when nothing changed.
    QPixmap finalPicture();
    /// Hands the file of @p picture in @p format to @p receiver on this thread,
    /// after this call has returned; encoded on another thread unless it was already.
    void encode(const QPixmap &picture, const QByteArray &format, QObject *context, const Receiver &receiver);
    /// The file of @p picture in @p format, waiting for it.
    ImageSaver::Encoded encodeNow(const QPixmap &picture, const QByteArray &format);

public Q_SLOTS:
    /// The canvas may have changed: the file is made anew once the editor is idle.
    void schedule();

Q_SIGNALS:
    /// A file made ahead is ready.
    void prepared();

private:
    struct Encoding;
    struct Prepared {
        CanvasContent content;
        QPixmap picture;
        QByteArray format;
        std::shared_ptr<Encoding> encoding;
    };

    void prepareIfIdle();
    std::shared_ptr<Encoding> startEncoding(const QPixmap &picture, const QByteArray &format);
    void encodingFinished(const std::shared_ptr<Encoding> &encoding);
    /// The prepared file of @p picture in @p format, started when there is none.
    std::shared_ptr<Encoding> encodingOf(const QPixmap &picture, const QByteArray &format);

    SnapshotCanvas *canvas;
    FormatSource format;
    QTimer *idle;
    Prepared current;
};
