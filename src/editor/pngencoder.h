// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>

class QImage;

/**
 * A PNG encoder made for screenshots: 8-bit RGB, or RGBA for pictures with
 * an alpha channel; every row but the first filtered against the one above
 * and the whole compressed with libdeflate at a low level. About four times
 * faster than Qt's writer at its defaults, at a file about 10 % larger on a
 * desktop picture (see benchmarks/editor/pngencoderbenchmark.cpp).
 */
namespace PngEncoder
{
/// The PNG file of the image; empty for a null image or when memory runs out.
QByteArray encode(const QImage &image);
}
