// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QImage;
class QRect;

/// The first pixel where a and b differ in colour, as text; empty when they are equal.
QString firstDifference(const QImage &a, const QImage &b);

/// The pixels of rect lighter than the overlay boxes' dark background: their text.
int lightPixels(const QImage &image, const QRect &rect);
/// The pixels of rect as dark as the overlay boxes' background or darker.
int darkPixels(const QImage &image, const QRect &rect);
