// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "canvascontent.h"
#include "encodedimage.h"

#include <QObject>
#include <QPixmap>

#include <functional>
#include <future>
#include <memory>

class BandedFlattening;
class QTimer;
class SnapshotCanvas;

/**
 * The final picture and its file as Save and Upload write them, made ahead:
 * once the editor has been idle for a moment after an edit, the picture is
 * flattened a band on each turn of the event loop (the selection stays as it
 * is on the screen), begun again when the canvas changes meanwhile, and
 * encoded on another thread. It serves only while the canvas shows exactly what it was
 * made of; the pictures made at a click are kept the same way, so that a
 * later Save or Upload of the same edits reuses them.
 */
class PreparedImageFile : public QObject
{
    Q_OBJECT

public:
    using FormatSource = std::function<QString()>;
    using Receiver = std::function<void(const EncodedImage &)>;

    /// @p format gives the format the next write will most likely use.
    PreparedImageFile(SnapshotCanvas *canvas, const FormatSource &format, QObject *parent);
    ~PreparedImageFile() override;

    /// What SnapshotCanvas::finalPixmap() gives, without flattening again when nothing changed.
    QPixmap finalPicture();
    /// Hands the file of @p picture in @p format to @p receiver on this thread,
    /// after this call has returned; encoded on another thread unless it was already.
    void encode(const QPixmap &picture, const QByteArray &format, QObject *context, const Receiver &receiver);
    /// The file of @p picture in @p format, waiting for it.
    EncodedImage encodeNow(const QPixmap &picture, const QByteArray &format);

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
    /// Paints the next band of the picture being made ahead, while the canvas still shows what it started from.
    void paintBand();
    /// The picture made ahead of @p content; its file is made now.
    void keepPrepared(const CanvasContent &content, const QPixmap &picture);
    void abandonFlattening();
    std::shared_ptr<Encoding> startEncoding(const QPixmap &picture, const QByteArray &format);
    void encodingFinished(const std::shared_ptr<Encoding> &encoding);
    /// The prepared file of @p picture in @p format, started when there is none.
    std::shared_ptr<Encoding> encodingOf(const QPixmap &picture, const QByteArray &format);

    SnapshotCanvas *canvas;
    FormatSource format;
    QTimer *idle;
    QTimer *bands;
    Prepared current;
    /// The picture being made ahead, a band on each turn of the event loop, and what it is made of.
    std::unique_ptr<BandedFlattening> flattening;
    CanvasContent flatteningContent;
    int bandRows = 0;
};
