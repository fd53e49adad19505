// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>

/**
 * Screen-sized pictures in memory mapped for them alone.
 *
 * Every capture makes pictures of the whole screen and drops them again. From
 * the heap, such a picture either stays resident after it is freed or, handed
 * back, faults in again page by page on the next capture: thousands of faults,
 * tens of milliseconds at 3840 x 2160. Mapped on its own in huge pages where
 * the system gives them, it faults in a few dozen pages and goes back to the
 * system the moment the last copy of it is gone.
 */
namespace LargeImage
{
/// An uninitialised picture; a plain QImage when the size is small or the mapping fails.
QImage create(const QSize &size, QImage::Format format);
}
