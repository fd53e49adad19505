// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

/**
 * The geometry of the grabber's selection, free of any window.
 *
 * Rectangles have inclusive right and bottom edges. @p bounds is the overlay's
 * own rectangle, from (0, 0) to (width - 1, height - 1).
 */
namespace SelectionGeometry
{
// The corner of the selection that the cross follows.
enum class Corner {
    None,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

constexpr int handleSize = 12;

// Swaps left/right and top/bottom where they are reversed, so that a drag
// from P to Q covers the pixels of both P and Q whichever way it went.
QRect normalizeSelection(const QRect &r);

// Clamps each coordinate of p into r separately.
QPoint limitPointToRect(const QPoint &p, const QRect &r);

// The rectangle dragged from press to position, the position clamped into bounds.
QRect draggedSelection(const QPoint &press, const QPoint &position, const QRect &bounds);

// selectionAtPress with the corner of handle moved by delta, each edge clamped
// into bounds; a corner dragged across the opposite edge flips the rectangle.
QRect resizedSelection(const QRect &selectionAtPress, Corner handle, const QPoint &delta, const QRect &bounds);

// selectionAtPress moved by delta as far as bounds allow, size kept; unchanged
// when it is larger than bounds.
QRect movedSelection(const QRect &selectionAtPress, const QPoint &delta, const QRect &bounds);

// selection moved by (dx, dy) if it then still lies inside bounds, else selection.
QRect translatedSelection(const QRect &selection, int dx, int dy, const QRect &bounds);

// The four corner handles, in the order top-left, top-right, bottom-left,
// bottom-right; all null for a null selection.
std::array<QRect, 4> handleRects(const QRect &selection);

// The point of corner on selection; fallback for Corner::None.
QPoint cornerPoint(const QRect &selection, Corner corner, const QPoint &fallback);

// The corner of selection that point is, testing left before right and within
// each top before bottom; Corner::None if it is none.
Corner cornerAt(const QRect &selection, const QPoint &point);

struct InfoBoxGeometry {
    QRect box;
    QRect text;
    QRect icon;
};

constexpr int infoBoxMargin = 6;
constexpr int infoBoxIconGap = 7;

// Places an info box whose content starts at pos: the icon first, then the text.
// A box that does not lie strictly inside a non-null boundRect is pushed back
// left and up by what sticks out at the right and the bottom.
InfoBoxGeometry infoBoxGeometry(const QSize &textSize, const QSize &iconSize, const QPoint &pos, const QRect &boundRect);

// The rectangle the size box is kept in: the overlay shrunk by 5 pixels on every side.
QRect sizeBoxBounds(const QSize &overlaySize);
}
