// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>

class QImage;

/**
 * PNG files written on several threads.
 *
 * A screenshot of a large screen takes the image writer a third of a second,
 * nearly all of it filtering and compressing rows one after the other. Here
 * the rows are cut into bands that are filtered and compressed side by side;
 * each band's compression starts from the end of the band before it, so the
 * file is as small as one written in one go.
 */
namespace ParallelPng
{
/// The picture as PNG: 8-bit RGB, or RGBA when it has an alpha channel; its text keys and resolution.
QByteArray encode(const QImage &image);
}
