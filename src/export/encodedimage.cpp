// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "encodedimage.h"

#include "imageencoder.h"

#include <QBuffer>

// Runs ImageEncoder on a buffer over the result's own byte array; on failure the error is taken
// over and bytes already written are dropped.
EncodedImage EncodedImage::of(const QImage &picture, const QByteArray &format)
{
    EncodedImage encoded;
    QBuffer buffer(&encoded.data);
    buffer.open(QIODevice::WriteOnly);
    ImageEncoder encoder(&buffer, format);
    if (!encoder.canWrite() || !encoder.write(picture)) {
        encoded.error = encoder.errorString();
        encoded.data.clear();
    }
    return encoded;
}
