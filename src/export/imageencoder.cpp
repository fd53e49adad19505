// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imageencoder.h"

#include "parallelpng.h"

#include <KLocalizedString>

#include <QFileDevice>
#include <QImage>
#include <QImageWriter>

namespace
{
// The device's own reason where it has one (a full disk, say).
QString deviceError(QIODevice *device, const QString &fallback)
{
    // The cast gives null for a null device or one that is no file, such as a QBuffer; both take
    // the fallback.
    auto file = qobject_cast<QFileDevice *>(device);
    return file && file->error() != QFileDevice::NoError ? file->errorString() : fallback;
}

// A write may take only part of the data (a disk that fills up); the next
// attempt then fails with the reason.
bool writeAll(QIODevice *device, const QByteArray &data, QString *error)
{
    const char *next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const qint64 written = device->write(next, left);
        // Zero counts as failure as well: retrying without progress could loop forever.
        if (written <= 0) {
            *error = deviceError(device, device->errorString());
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}
}

// Lowering the format once lets the plain comparisons in isPng() and write() match "PNG" too. The
// device is borrowed and must outlive the encoder.
ImageEncoder::ImageEncoder(QIODevice *device, const QByteArray &format)
    : device(device)
    , format(format.toLower())
{
}

bool ImageEncoder::canWrite()
{
    if (!isPng()) {
        // Only QImageWriter knows whether it has a handler for this format; PNG bypasses it and
        // needs just a writable device.
        QImageWriter writer(device, format);
        if (!writer.canWrite()) {
            error = writer.errorString();
            return false;
        }
        return true;
    }
    if (!device || !device->isWritable()) {
        error = i18n("Device not writable");
        return false;
    }
    return true;
}

bool ImageEncoder::write(const QImage &image)
{
    if (!isPng()) {
        QImageWriter writer(device, format);
        if (format == "jpeg" || format == "jpg") {
            writer.setQuality(100);
        }
        if (!writer.write(image)) {
            error = deviceError(device, writer.errorString());
            return false;
        }
        return true;
    }
    if (!canWrite()) {
        return false;
    }
    // The whole file is built in memory first, so a failed encoding leaves the device untouched.
    const QByteArray png = ParallelPng::encode(image);
    if (png.isEmpty()) {
        error = image.isNull() ? i18n("The image is empty") : i18n("Not enough memory to encode the image");
        return false;
    }
    return writeAll(device, png, &error);
}

bool ImageEncoder::writeEncoded(const QByteArray &file)
{
    // The bytes go out unchanged and unchecked; the format only decides how canWrite() tests the
    // device.
    return canWrite() && writeAll(device, file, &error);
}

QString ImageEncoder::errorString() const
{
    return error;
}

bool ImageEncoder::isPng() const
{
    return format == "png";
}
