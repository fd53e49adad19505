// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QColor>
#include <QImage>

#include <array>

/**
 * The desaturated copy of the desktop that the overlay shows outside the
 * choice.
 */
namespace GrayPicture
{
// What QPainter paints for each grey value with a veil filled over it.
using VeilTable = std::array<QRgb, 256>;
VeilTable veilTable(const QColor &veil);

// The picture in grey, one byte a pixel, as QImage::Format_Grayscale8 gives
// it; keeps the picture's device pixel ratio.
QImage gray(const QImage &picture);

// Whether veilInto() takes the picture itself, without a grey copy: a
// QImage::Format_RGB32 picture, made grey pixel by pixel as gray() makes it.
bool veilsDirectly(const QImage &picture);

// Writes the grey pixels in source of picture (a grey picture, or one that
// veilsDirectly()), with the veil over them as veiled() gives them, into
// target with source's top-left corner at at; everything in pixels of the
// two images. The target has 32-bit pixels; what lies outside either image
// is left out.
void veilInto(const QImage &picture, const QRect &source, QImage *target, const QPoint &at, const VeilTable &table);

// The picture in grey with veil filled over it, as a 32-bit picture that is
// pixel for pixel what QPainter paints for the grey copy followed by a fill
// with veil onto a 32-bit surface. Keeps the picture's device pixel ratio.
QImage veiled(const QImage &picture, const QColor &veil);
}
