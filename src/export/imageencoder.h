// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QIODevice;

/**
 * Writes pictures as the program saves them: PNG on several threads (ParallelPng),
 * JPEG at quality 100, other formats at the image writer's defaults.
 */
class ImageEncoder
{
public:
    ImageEncoder(QIODevice *device, const QByteArray &format);

    /// Whether the format is known and the device open for writing.
    bool canWrite();
    /// Writes the whole picture; false with errorString() when anything is missing.
    bool write(const QImage &image);
    /// Writes a file this format's encoder made before.
    bool writeEncoded(const QByteArray &file);
    QString errorString() const;

private:
    bool isPng() const;

    QIODevice *device;
    QByteArray format;
    QString error;
};
