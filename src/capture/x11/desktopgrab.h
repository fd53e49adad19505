// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QPixmap>

/**
 * Pictures of the whole X screen, every monitor included, in device pixels.
 */
namespace DesktopGrab
{
// Sets up the shared memory a grab of the current screen size reads into, so
// that the first grab does not pay for it.
void prepare();

// The root window read through the X shared-memory extension; a null image
// when the extension, the connection or the visual does not allow it.
QImage grabRootWindowShm();

// The root window through Qt's own screen grab, over the virtual desktop.
QPixmap grabRootWindowQt();

// The fast grab with Qt's grab as the fallback; the picture's device pixel
// ratio is the screen's.
//
// The X server leaves the fourth byte of a depth-24 pixel as it finds it (0
// on the root window), while QImage::Format_RGB32 holds 0xff there: drawn
// onto a surface with alpha, such pixels come out transparent. The grabs are
// handed out as the server gives them, as a pass over the whole screen would
// cost as much as the grab itself; paint them onto opaque surfaces only, and
// take parts of them with opaqueCopy() or opaqueCut().
QPixmap grabDesktop();

// The part of a grab inside rect (device pixels, kept inside the grab) as a
// picture of its own, opaque, at a device pixel ratio of 1.
QImage opaqueCopy(const QPixmap &grab, const QRect &rect);

// What opaqueCopy() gives, for a grab that will not be shown again: where the
// grab is read into shared memory, the part is made opaque where it lies and
// handed out without a copy. The memory is then not read into again until
// the part is gone, and a later grab reads into memory of its own.
QImage opaqueCut(const QPixmap &grab, const QRect &rect);

// Makes a grab, or a part copied from one, opaque where it lies.
void makeOpaque(QImage *picture);
}
