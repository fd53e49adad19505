// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QImage;

/// A picture encoded into a file in memory, or why it could not be.
struct EncodedImage {
    QByteArray data;
    /// Empty when the picture was encoded.
    QString error;

    /// The file of @p format holding @p picture; safe on any thread.
    static EncodedImage of(const QImage &picture, const QByteArray &format);
};
