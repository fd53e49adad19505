// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QtEndian>

namespace DeclaredSizePng
{
// Builds a PNG by hand, so that its header can declare any size without pixel data to match.
// pngDeclaring() joins the signature and three chunks from pngChunk(), which seals each with this
// checksum, worked out bit by bit without a table.
inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) {
            // The subtraction gives all ones when the lowest bit is set and zero otherwise, which
            // applies the constant without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &payload)
{
    QByteArray chunk(4, '\0');
    // The length counts the payload alone, while the checksum covers type and payload: IHDR
    // declares 13 and takes 4 + 4 + 13 + 4 = 25 bytes.
    qToBigEndian<quint32>(payload.size(), chunk.data());
    const QByteArray body = type + payload;
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + crc;
}

/// A few hundred bytes that declare a picture of @p width × @p height.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
        + pngChunk("IEND", QByteArray());
}

}
using DeclaredSizePng::pngDeclaring;
