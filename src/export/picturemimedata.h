// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>

/**
 * The editor's picture for the clipboard and for dragging: image/png, and the
 * image itself for the other image types Qt offers.
 *
 * The PNG is encoded when another program first asks for it, not when the
 * picture is put on the clipboard, so copying costs no more than flattening.
 * It is encoded as Save writes a PNG, so it holds the same pixels.
 */
class PictureMimeData : public QMimeData
{
    Q_OBJECT

public:
    /// @p png, when given, is @p picture already encoded.
    explicit PictureMimeData(const QImage &picture, const QByteArray &png = QByteArray());

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    /// The PNG file of @p picture, as Save writes it.
    static QByteArray encodedPng(const QImage &picture);

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
    QImage picture;
    mutable QByteArray png;
};
