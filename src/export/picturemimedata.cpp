// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturemimedata.h"

#include "parallelpng.h"

namespace
{
// Offers a picture as image/png next to the types Qt derives from the image itself. formats() and
// hasFormat() announce the PNG type, and retrieveData() answers it, leaving other types to
// QMimeData.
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
    types.prepend(pngType);
    return types;
}

bool PictureMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == pngType || QMimeData::hasFormat(mimeType);
}

QByteArray PictureMimeData::encodedPng(const QImage &picture)
{
    return ParallelPng::encode(picture);
}

QVariant PictureMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    if (mimeType != pngType) {
        return QMimeData::retrieveData(mimeType, type);
    }
    // Encoded on the first request and kept for later ones; bytes given to the constructor skip
    // the encoding.
    if (png.isEmpty()) {
        png = encodedPng(picture);
    }
    return png;
}
