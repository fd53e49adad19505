// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaylayout.h"

#include <algorithm>

namespace
{
constexpr int outlineReach = OverlayLayout::outlineReach;
constexpr int cornerReach = OverlayLayout::cornerReach;
// Half the width of a cross line, which the two cross line functions lay out on both sides of the
// centre coordinate.
constexpr int crossReach = OverlayLayout::crossLineWidth / 2;

// An edge of the outline: a line at a fixed coordinate spanning from..to
// (the outline is drawn over the rectangle's floating-point edges, so the
// right and bottom lines lie at right + 1 and bottom + 1).
struct Edge {
    bool horizontal;
    // The y of a horizontal edge or the x of a vertical one; from and to run along the other axis.
    int line;
    int from;
    int to;
};

QRect edgeBand(bool horizontal, int line, int from, int to)
{
    if (horizontal) {
        return QRect(QPoint(from - outlineReach, line - outlineReach), QPoint(to + outlineReach, line + outlineReach));
    }
    return QRect(QPoint(line - outlineReach, from - outlineReach), QPoint(line + outlineReach, to + outlineReach));
}

// The order top, bottom, left, right is fixed, as outlineChange() compares edges by index. Left 10
// and width 5 put the right line at 15, one past QRect::right().
std::array<Edge, 4> edges(const QRect &r)
{
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    return {Edge{true, r.top(), r.left(), right},
            Edge{true, bottom, r.left(), right},
            Edge{false, r.left(), r.top(), bottom},
            Edge{false, right, r.top(), bottom}};
}

bool hasOutline(const QRect &r)
{
    return r.isValid();
}

QRegion outlineChange(const QRect &before, const QRect &after)
{
    QRegion region;
    if (!hasOutline(before) && !hasOutline(after)) {
        return region;
    }
    // An outline that appears or vanishes has no counterpart to compare with, so its whole area
    // changes.
    if (!hasOutline(before) || !hasOutline(after)) {
        return outlineArea(hasOutline(before) ? before : after);
    }
    const auto oldEdges = edges(before);
    const auto newEdges = edges(after);
    for (size_t i = 0; i < oldEdges.size(); ++i) {
        const Edge &o = oldEdges[i];
        const Edge &n = newEdges[i];
        if (o.line == n.line && o.from == n.from && o.to == n.to) {
            continue;
        }
        // An edge that moved sideways shares no stroke worth keeping: the old band has to be
        // erased and the new one painted.
        if (o.line != n.line) {
            region += edgeBand(o.horizontal, o.line, o.from, o.to);
            region += edgeBand(n.horizontal, n.line, n.from, n.to);
            continue;
        }
        // Same line, an end moved: the stroke differs only near the moved end,
        // whose rounded corner moved with it.
        const int from = std::min(o.from, n.from) - outlineReach;
        const int to = std::max(o.to, n.to) + outlineReach;
        // The stretch from keepFrom to keepTo looks the same before and after. With an
        // outlineReach of 2 and a cornerReach of 5, an edge from 10 to 50 that grows to 80 spans 8
        // to 82 and keeps 8 to 45, so 46 to 82 is repainted.
        const int keepFrom = o.from == n.from ? from : std::max(o.from, n.from) + cornerReach;
        const int keepTo = o.to == n.to ? to : std::min(o.to, n.to) - cornerReach;
        // edgeBand() adds the reach itself, so it is taken off here first.
        QRegion band(edgeBand(o.horizontal, o.line, from + outlineReach, to - outlineReach));
        // On a short edge the two corner zones can meet, which leaves nothing to keep; the whole
        // band is then repainted.
        if (keepFrom <= keepTo) {
            band -= o.horizontal ? QRect(QPoint(keepFrom, o.line - outlineReach), QPoint(keepTo, o.line + outlineReach))
                                 : QRect(QPoint(o.line - outlineReach, keepFrom), QPoint(o.line + outlineReach, keepTo));
        }
        region += band;
    }
    return region;
}

QRegion handleChange(const std::array<QRect, 4> &before, const std::array<QRect, 4> &after)
{
    QRegion region;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            // The 1-pixel pen is centred on the handle's edges.
            if (!before[i].isNull()) {
                region += before[i].adjusted(-1, -1, 1, 1);
            }
            if (!after[i].isNull()) {
                region += after[i].adjusted(-1, -1, 1, 1);
            }
        }
    }
    return region;
}

QRegion crossChange(const OverlayLayout &before, const OverlayLayout &after, const QRect &overlay)
{
    QRegion region;
    // True when the cross appears or vanishes, in which case both of its lines change. Otherwise a
    // move from (100, 200) to (130, 200) repaints just the vertical lines at 100 and 130.
    const bool shown = before.crossVisible != after.crossVisible;
    if (before.crossVisible && (shown || before.crossCenter.x() != after.crossCenter.x())) {
        region += verticalCrossLine(before.crossCenter.x(), overlay);
    }
    if (before.crossVisible && (shown || before.crossCenter.y() != after.crossCenter.y())) {
        region += horizontalCrossLine(before.crossCenter.y(), overlay);
    }
    if (after.crossVisible && (shown || before.crossCenter.x() != after.crossCenter.x())) {
        region += verticalCrossLine(after.crossCenter.x(), overlay);
    }
    if (after.crossVisible && (shown || before.crossCenter.y() != after.crossCenter.y())) {
        region += horizontalCrossLine(after.crossCenter.y(), overlay);
    }
    return region;
}

QRegion sizeBoxChange(const OverlayLayout &before, const OverlayLayout &after)
{
    QRegion region;
    // A new text or icon needs a repaint even when the box stays where it was.
    if (before.sizeBox == after.sizeBox && before.sizeText == after.sizeText && before.sizeIconKey == after.sizeIconKey) {
        return region;
    }
    if (!before.sizeBox.isNull()) {
        region += before.sizeBox.adjusted(-1, -1, 1, 1);
    }
    if (!after.sizeBox.isNull()) {
        region += after.sizeBox.adjusted(-1, -1, 1, 1);
    }
    return region;
}
}

QRegion outlineArea(const QRect &choice)
{
    QRegion region;
    if (!hasOutline(choice)) {
        return region;
    }
    for (const Edge &e : edges(choice)) {
        region += edgeBand(e.horizontal, e.line, e.from, e.to);
    }
    return region;
}

QRect verticalCrossLine(int x, const QRect &overlay)
{
    // The - 1 makes up for the inclusive right corner: with a crossReach of 1, x = 100 covers
    // columns 99 and 100.
    return QRect(QPoint(x - crossReach, overlay.top()), QPoint(x + crossReach - 1, overlay.bottom()));
}

QRect horizontalCrossLine(int y, const QRect &overlay)
{
    return QRect(QPoint(overlay.left(), y - crossReach), QPoint(overlay.right(), y + crossReach - 1));
}

QRegion changedRegion(const OverlayLayout &before, const OverlayLayout &after, const QRect &overlay)
{
    QRegion region;
    if (before.choice != after.choice) {
        QRegion oldChoice = before.choice.isValid() ? QRegion(before.choice) : QRegion();
        QRegion newChoice = after.choice.isValid() ? QRegion(after.choice) : QRegion();
        // Pixels inside both choices or outside both keep their look. A choice widened from 100 to
        // 120 pixels adds just the 20-pixel strip; the outline is added separately because it also
        // covers pixels on either side of the edges.
        region += oldChoice.xored(newChoice);
        region += outlineChange(before.choice, after.choice);
    }
    region += handleChange(before.handles, after.handles);
    region += crossChange(before, after, overlay);
    region += sizeBoxChange(before, after);
    // Bands and grown boxes can reach past the overlay's edges, so the result is cut to it.
    return region.intersected(overlay);
}
