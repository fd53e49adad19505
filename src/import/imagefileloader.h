// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QString>

/**
 * Reads an image file for the editor, refusing what cannot be shown safely:
 * unreadable files, files that hold no image, damaged or cut-off PNG and
 * JPEG files, pictures too large to be held and files that do not say how
 * large their pictures are.
 */
class ImageFileLoader
{
public:
    /// Pictures are refused when either side or the pixel count exceeds these.
    static constexpr int maximumSide = 32767;
    static constexpr qint64 maximumPixels = qint64(1) << 28;

    explicit ImageFileLoader(const QString &path);

    /// Reads the file; false when it was refused, see errorMessage().
    bool load();

    QImage image() const;
    /// Rich text for an error box naming the file and the reason.
    QString errorMessage() const;

    /// Whether a JPEG stream runs from its start marker through all its
    /// segments and scans up to the end-of-image marker.
    static bool isCompleteJpeg(const uchar *data, qint64 size);

private:
    QString path;
    QImage loadedImage;
    QString error;
};
