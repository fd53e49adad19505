// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

/**
 * The sizes of the pictures an image plugin allocates when it decodes a
 * file, read from the file's own structure before anything is decoded.
 *
 * For most formats the size the reader reports is the size it decodes. The
 * icon formats do not keep to it: an ICO entry lists one size and holds a
 * PNG or bitmap of another, ICNS and MNG report none and decode whatever
 * their embedded pictures say. For those the embedded headers are read, as
 * for bitmaps, whose reader reports a negative height for a picture stored
 * top down and decodes it at the height's magnitude.
 *
 * An empty list means that the sizes cannot be told (a structure this reader
 * does not vouch for); an invalid size in the list, a picture of unknown size.
 */
QList<QSize> decodedFrameSizes(const QByteArray &format, const uchar *data, qint64 size, const QSize &reportedSize);

/**
 * Whether an entry of an ICO or ICNS file claims more bytes than the file
 * holds after it. Their plugins allocate what an entry claims before they
 * read it, and a file of a few bytes can claim gigabytes.
 */
bool claimsBeyondEnd(const QByteArray &format, const uchar *data, qint64 size);
