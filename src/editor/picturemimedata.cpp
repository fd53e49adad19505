// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturemimedata.h"

#include <QBuffer>
#include <QImageWriter>

namespace
{
// Offers a picture both as Qt image data and as PNG bytes. The bytes come from the constructor or
// are encoded at the first request for them, then kept for later requests.
const QString pngType = QStringLiteral("image/png");
}

PictureMimeData::PictureMimeData(const QImage &picture, const QByteArray &png)
    : picture(picture)
    , png(png)
{
    setImageData(picture);
}

QStringList PictureMimeData::formats() const
{
    QStringList types = QMimeData::formats();
    // Put first, so a receiver that takes the first format it understands gets the PNG.
    types.prepend(pngType);
    return types;
}

bool PictureMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == pngType || QMimeData::hasFormat(mimeType);
}

QByteArray PictureMimeData::encodedPng(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(picture) ? buffer.data() : QByteArray();
}

QVariant PictureMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    if (mimeType != pngType) {
        return QMimeData::retrieveData(mimeType, type);
    }
    // A failed encoding leaves this empty, so the next request tries again.
    if (png.isEmpty()) {
        png = encodedPng(picture);
    }
    return png;
}
