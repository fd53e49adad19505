// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturearea.h"

#include <QImage>
#include <QRect>
#include <QString>

class QScreen;

/**
 * A capture without the overlay: the desktop as it is now, cut to one area.
 *
 * Everything is in device pixels, the X screen's own coordinates.
 */
class DirectCapture
{
public:
    explicit DirectCapture(CaptureArea area);

    /// Finds the area and grabs it; false, with errorString(), when either fails.
    bool capture();

    /// The captured pixels, at a device pixel ratio of 1.
    QImage picture() const;
    /// Where the picture lies on the X screen.
    QRect deviceRect() const;
    /// The picture's top-left corner in the overlay's coordinates, as the grabber hands it on.
    QPoint topLeft() const;
    QString errorString() const;

    /// The screen's rectangle in device pixels: Qt keeps a screen's top-left
    /// corner where the X server has it and divides only its size.
    static QRect deviceGeometry(const QScreen *screen);

private:
    bool findArea(const QRect &desktop);

    CaptureArea area;
    QImage grabbed;
    QRect rect;
    QString error;
};
