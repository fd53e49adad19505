// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "preparedimagefile.h"

#include "bandedflattening.h"
#include "snapshotcanvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace
{
/// How long the editor has to be without edits before the file is made.
constexpr int idleDelay = 250;
/// What one band of the picture may cost, in nanoseconds: the editor answers in between.
constexpr qint64 bandBudget = 8000000;
/// Pixels of the first band, before its cost is known.
constexpr int firstBandPixels = 1 << 19;
constexpr int fewestBandRows = 8;

/// One name for each format, as the file's key.
QByteArray normalizedFormat(const QByteArray &format)
{
    const QByteArray lower = format.toLower();
    return lower == "jpg" ? QByteArrayLiteral("jpeg") : lower;
}
}

struct PreparedImageFile::Encoding {
    std::shared_future<EncodedImage> result;
    /// The result has arrived on the GUI thread.
    bool delivered = false;
    /// Made while the editor was idle, not for a click.
    bool ahead = false;
    QList<QPair<QPointer<QObject>, Receiver>> waiting;
};

PreparedImageFile::PreparedImageFile(SnapshotCanvas *canvas, const FormatSource &format, QObject *parent)
    : QObject(parent)
    , canvas(canvas)
    , format(format)
    , idle(new QTimer(this))
    , bands(new QTimer(this))
{
    idle->setSingleShot(true);
    idle->setInterval(idleDelay);
    connect(idle, &QTimer::timeout, this, &PreparedImageFile::prepareIfIdle);
    // One band each time the events have been handled.
    bands->setInterval(0);
    connect(bands, &QTimer::timeout, this, &PreparedImageFile::paintBand);
}

PreparedImageFile::~PreparedImageFile() = default;

void PreparedImageFile::schedule()
{
    abandonFlattening();
    if (!current.picture.isNull() && current.content != canvas->content()) {
        // Stale: its memory goes now, not at the next preparation.
        current = Prepared();
    }
    idle->start();
}

void PreparedImageFile::prepareIfIdle()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A drag goes on; its end is an edit of its own or nothing.
        idle->start();
        return;
    }
    if (!canvas->isVisible()) {
        return;
    }
    const CanvasContent now = canvas->content();
    // A bare capture is written without flattening anything.
    if (!now.hasAnnotations()) {
        return;
    }
    const QByteArray wanted = normalizedFormat(format().toLatin1());
    if (!current.picture.isNull() && current.content == now) {
        if (!current.encoding || current.format != wanted) {
            current.format = wanted;
            current.encoding = startEncoding(current.picture, wanted);
            current.encoding->ahead = true;
        }
        return;
    }
    if (flattening && flatteningContent == now) {
        return;
    }
    abandonFlattening();
    // Null while a text is typed into: the typing ends in an edit of its own.
    flattening = canvas->startFlattening();
    if (flattening) {
        flatteningContent = now;
        bandRows = std::max(fewestBandRows, firstBandPixels / std::max(flattening->width(), 1));
        bands->start();
        return;
    }
    const QPixmap picture = canvas->finalPixmapKeepingSelection();
    if (!picture.isNull()) {
        keepPrepared(now, picture);
    }
}

void PreparedImageFile::paintBand()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton || !canvas->isVisible() || canvas->content() != flatteningContent) {
        // Begun again once the editor is idle; an edit tells it anyway.
        abandonFlattening();
        idle->start();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    if (!canvas->paintBand(flattening.get(), bandRows)) {
        abandonFlattening();
        return;
    }
    const qint64 spent = std::max<qint64>(timer.nsecsElapsed(), 1);
    // The next band as high as the budget allows at this band's cost, growing at most twofold.
    const qint64 rows = qint64(bandRows) * bandBudget / spent;
    bandRows = int(std::clamp<qint64>(rows, fewestBandRows, qint64(bandRows) * 2));
    if (flattening->isFinished()) {
        const QPixmap picture = flattening->takePicture();
        const CanvasContent content = flatteningContent;
        abandonFlattening();
        keepPrepared(content, picture);
    }
}

void PreparedImageFile::keepPrepared(const CanvasContent &content, const QPixmap &picture)
{
    const QByteArray wanted = normalizedFormat(format().toLatin1());
    current = Prepared{content, picture, wanted, startEncoding(picture, wanted)};
    current.encoding->ahead = true;
}

void PreparedImageFile::abandonFlattening()
{
    bands->stop();
    flattening.reset();
    flatteningContent = CanvasContent();
}

QPixmap PreparedImageFile::finalPicture()
{
    canvas->endInteraction();
    const CanvasContent now = canvas->content();
    if (now.isNull()) {
        return canvas->finalPixmap();
    }
    if (current.picture.isNull() || current.content != now) {
        QPixmap picture;
        if (flattening && flatteningContent == now && canvas->paintBand(flattening.get(), std::numeric_limits<int>::max())) {
            // Half made: the rest of it now.
            picture = flattening->takePicture();
        } else {
            picture = canvas->finalPixmap();
        }
        abandonFlattening();
        current = Prepared{now, picture, QByteArray(), nullptr};
    }
    return current.picture;
}

void PreparedImageFile::encode(const QPixmap &picture, const QByteArray &format, QObject *context, const Receiver &receiver)
{
    const std::shared_ptr<Encoding> encoding = encodingOf(picture, format);
    if (encoding->delivered) {
        QTimer::singleShot(0, context, [encoding, receiver] {
            receiver(encoding->result.get());
        });
        return;
    }
    encoding->waiting.append(qMakePair(QPointer<QObject>(context), receiver));
}

EncodedImage PreparedImageFile::encodeNow(const QPixmap &picture, const QByteArray &format)
{
    return encodingOf(picture, format)->result.get();
}

std::shared_ptr<PreparedImageFile::Encoding> PreparedImageFile::encodingOf(const QPixmap &picture, const QByteArray &format)
{
    const QByteArray wanted = normalizedFormat(format);
    if (current.picture.isNull() || current.picture.cacheKey() != picture.cacheKey()) {
        // Not one of the canvas's: made for this once.
        return startEncoding(picture, wanted);
    }
    if (!current.encoding || current.format != wanted) {
        current.format = wanted;
        current.encoding = startEncoding(picture, wanted);
    }
    return current.encoding;
}

std::shared_ptr<PreparedImageFile::Encoding> PreparedImageFile::startEncoding(const QPixmap &picture, const QByteArray &format)
{
    auto encoding = std::make_shared<Encoding>();
    auto promise = std::make_shared<std::promise<EncodedImage>>();
    encoding->result = promise->get_future().share();
    const QImage image = picture.toImage();
    QThreadPool::globalInstance()->start([guard = QPointer<PreparedImageFile>(this), encoding, promise, image, format]() mutable {
        promise->set_value(EncodedImage::of(image, format));
        // The last hold on the encoding goes on the GUI thread, with its receivers.
        QMetaObject::invokeMethod(
            qApp,
            [guard, encoding = std::move(encoding)] {
                if (guard) {
                    guard->encodingFinished(encoding);
                }
            },
            Qt::QueuedConnection);
    });
    return encoding;
}

void PreparedImageFile::encodingFinished(const std::shared_ptr<Encoding> &encoding)
{
    encoding->delivered = true;
    const auto waiting = std::move(encoding->waiting);
    encoding->waiting.clear();
    for (const auto &entry : waiting) {
        if (entry.first) {
            entry.second(encoding->result.get());
        }
    }
    if (encoding->ahead && encoding == current.encoding) {
        Q_EMIT prepared();
    }
}
