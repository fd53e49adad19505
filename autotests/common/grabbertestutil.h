// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "grabber.h"
#include "overlaymagnifier.h"

#include <QImage>
#include <QRegion>

#include <memory>

namespace GrabberTestUtil
{
// A grabber shown as the tray shows it, once its overlay is up; null when it does not come up.
std::unique_ptr<Grabber> startGrabber();

// Presses Return in the grabber: the picture it hands over (null when none
// comes) and, in topLeft, where it was.
QPixmap confirm(Grabber *grabber, QPoint *topLeft);

// The X screen as it is now, in device pixels.
QImage desktopNow();

inline QRgb rgb(const QImage &image, const QPoint &p)
{
    return image.pixel(p) | 0xff000000;
}

// The number of pixels whose colour differs; -1 when the sizes differ.
int differingPixels(const QImage &a, const QImage &b);

// The desktop as the overlay shows it outside the choice: in grey, the veil over it.
QImage veiled(const QImage &desktop);

// The pixels of a and b (of one size) whose colours differ by more than
// tolerance steps in a channel, outside leftOut.
int differingOutside(const QImage &a, const QImage &b, const QRegion &leftOut, int tolerance = 1);

// Where the overlay's magnifier shows the pointer on a device pixel of desktop, in device pixels.
OverlayMagnifier::Geometry magnifierPlacement(const QFont &overlayFont, const QImage &desktop, const QPoint &pixel);
}
