// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QSizeF>

/**
 * How large the canvas shows its picture: a level of device pixels per
 * pixel of the picture (at 1 each pixel of the picture is one pixel of the
 * screen, whatever the screen's device pixel ratio), either chosen or fitted
 * to the room the window gives the picture.
 */
class CanvasZoom
{
public:
    static constexpr double smallestLevel = 0.05;
    static constexpr double largestLevel = 16.0;

    /// The level in force.
    double level() const;
    bool fitsWindow() const;

    /// A chosen level, kept within the smallest and the largest.
    void setLevel(double level);
    /// The level follows the room: as large as shows the whole area, at most 1.
    void fitToWindow();
    /// The next step above or below the level in force; it is then chosen.
    void zoomIn();
    void zoomOut();

    /// The area to show, in pixels of the picture, and the room for it, in
    /// device pixels: they give the level while it fits the window.
    void setRoom(const QSizeF &area, const QSizeF &room);

    /// The step above or below a level.
    static double stepAbove(double level);
    static double stepBelow(double level);
    /// The largest level, at most 1, at which the area fits into the room.
    static double fittingLevel(const QSizeF &area, const QSizeF &room);

private:
    bool fitting = false;
    double chosen = 1.0;
    double fitted = 1.0;
};
