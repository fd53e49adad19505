// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvaszoom.h"

#include <algorithm>
#include <iterator>

namespace
{
// Zoom In and Zoom Out go through these levels.
constexpr double steps[] = {0.05, 0.1, 0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0};
// Levels this close count as the same: a fitted level of 0.4999... is 50 %.
constexpr double sameLevel = 1e-6;
}

double CanvasZoom::level() const
{
    return fitting ? fitted : chosen;
}

bool CanvasZoom::fitsWindow() const
{
    return fitting;
}

void CanvasZoom::setLevel(double level)
{
    // Ends the fitting, so zoomIn and zoomOut also leave it: from a fitted 0.6, zoomIn chooses
    // 2/3.
    fitting = false;
    chosen = std::clamp(level, smallestLevel, largestLevel);
}

void CanvasZoom::fitToWindow()
{
    fitting = true;
}

void CanvasZoom::zoomIn()
{
    setLevel(stepAbove(level()));
}

void CanvasZoom::zoomOut()
{
    setLevel(stepBelow(level()));
}

void CanvasZoom::setRoom(const QSizeF &area, const QSizeF &room)
{
    // Stored even while a chosen level is in force, so fitToWindow has a current value at once.
    fitted = fittingLevel(area, room);
}

double CanvasZoom::stepAbove(double level)
{
    // From 0.4999999 the step 0.5 counts as the same level, and the result is 2/3.
    const auto next = std::find_if(std::begin(steps), std::end(steps), [level](double step) {
        return step > level + sameLevel;
    });
    return next == std::end(steps) ? largestLevel : *next;
}

double CanvasZoom::stepBelow(double level)
{
    // Searched from the largest step down, so the first match is the nearest below: 1.0 gives
    // 0.75.
    const auto below = std::find_if(std::rbegin(steps), std::rend(steps), [level](double step) {
        return step < level - sameLevel;
    });
    return below == std::rend(steps) ? smallestLevel : *below;
}

double CanvasZoom::fittingLevel(const QSizeF &area, const QSizeF &room)
{
    // Also keeps the divisions below from dividing by zero.
    if (area.isEmpty() || room.isEmpty()) {
        return 1.0;
    }
    // An area of 2000 by 1000 in a room of 1000 by 800 gives min(1, 0.5, 0.8) = 0.5.
    const double level = std::min({1.0, room.width() / area.width(), room.height() / area.height()});
    return std::max(level, smallestLevel);
}
