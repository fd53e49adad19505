// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "selectiongeometry.h"

#include <algorithm>
#include <utility>

namespace SelectionGeometry
{
// Works out the selection's rectangle as it is dragged, resized or moved, and where its handles
// and info box go. The functions keep no state: each computes a new value from its arguments.
// Dragging and resizing clamp with limitPointToRect() first and order the edges here last, so
// corners may cross on the way. Edges are inclusive, so a plain swap is enough: 10 to 5 becomes 5
// to 10, six pixels.
QRect normalizeSelection(const QRect &r)
{
    int left = r.left();
    int right = r.right();
    int top = r.top();
    int bottom = r.bottom();
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint limitPointToRect(const QPoint &p, const QRect &r)
{
    // The lower edge is tested first, so a reversed r still gives a defined result, which
    // std::clamp() would not promise.
    const int x = p.x() < r.left() ? r.left() : std::min(p.x(), r.right());
    const int y = p.y() < r.top() ? r.top() : std::min(p.y(), r.bottom());
    return QPoint(x, y);
}

QRect draggedSelection(const QPoint &press, const QPoint &position, const QRect &bounds)
{
    // Only the position is clamped; the result stays inside bounds only if press already lies
    // there.
    return normalizeSelection(QRect(press, limitPointToRect(position, bounds)));
}

QRect resizedSelection(const QRect &selectionAtPress, Corner handle, const QPoint &delta, const QRect &bounds)
{
    int left = selectionAtPress.left();
    int top = selectionAtPress.top();
    int right = selectionAtPress.right();
    int bottom = selectionAtPress.bottom();
    // Only the two edges that meet at the handle move. With left 10 and right 20, moving the
    // top-left handle by 15 puts left at 25, and the result spans 20 to 25.
    switch (handle) {
    case Corner::TopLeft:
        left += delta.x();
        top += delta.y();
        break;
    case Corner::TopRight:
        top += delta.y();
        right += delta.x();
        break;
    case Corner::BottomLeft:
        left += delta.x();
        bottom += delta.y();
        break;
    case Corner::BottomRight:
        right += delta.x();
        bottom += delta.y();
        break;
    case Corner::None:
        break;
    }
    const QPoint topLeft = limitPointToRect(QPoint(left, top), bounds);
    const QPoint bottomRight = limitPointToRect(QPoint(right, bottom), bounds);
    return normalizeSelection(QRect(topLeft, bottomRight));
}

QRect movedSelection(const QRect &selectionAtPress, const QPoint &delta, const QRect &bounds)
{
    const QRect s = selectionAtPress.normalized();
    // The places the top-left corner may take. In bounds from 0 to 99, a selection from 10 to 29
    // may start at 80 at most, which puts its right edge on 99. One as large as bounds has a
    // single place left; a larger one makes this rectangle invalid.
    const QRect allowed(bounds.topLeft(), QPoint(bounds.right() - (s.right() - s.left()), bounds.bottom() - (s.bottom() - s.top())));
    if (allowed.isNull() || !allowed.isValid()) {
        return selectionAtPress;
    }
    QRect moved = s;
    moved.moveTopLeft(limitPointToRect(s.topLeft() + delta, allowed));
    return moved;
}

QRect translatedSelection(const QRect &selection, int dx, int dy, const QRect &bounds)
{
    if (selection.isNull() || !selection.isValid()) {
        return selection;
    }
    const QRect moved = selection.translated(dx, dy);
    // All or nothing, unlike movedSelection(): in bounds up to 99, a selection ending at 98 stays
    // put for dx 5 rather than moving by 1.
    return bounds.contains(moved) ? moved : selection;
}

std::array<QRect, 4> handleRects(const QRect &selection)
{
    if (selection.isNull()) {
        return {};
    }
    const int l = selection.left();
    const int t = selection.top();
    const int r = selection.right();
    const int b = selection.bottom();
    constexpr int span = handleSize - 1;
    // With left 0 and right 99, the left handles cover columns 0 to 11 and the right ones 87 to
    // 98, each 12 wide.
    return {
        QRect(QPoint(l, t), QPoint(l + span, t + span)),
        QRect(QPoint(r - handleSize, t), QPoint(r - 1, t + span)),
        QRect(QPoint(l, b - handleSize), QPoint(l + span, b - 1)),
        QRect(QPoint(r - handleSize, b - handleSize), QPoint(r - 1, b - 1)),
    };
}

QPoint cornerPoint(const QRect &selection, Corner corner, const QPoint &fallback)
{
    switch (corner) {
    case Corner::TopLeft:
        return selection.topLeft();
    case Corner::TopRight:
        return selection.topRight();
    case Corner::BottomLeft:
        return selection.bottomLeft();
    case Corner::BottomRight:
        return selection.bottomRight();
    case Corner::None:
        break;
    }
    return fallback;
}

Corner cornerAt(const QRect &selection, const QPoint &point)
{
    // The match is exact, with no tolerance. In a selection one pixel wide both columns are the
    // same, and the left corners win.
    if (point.x() == selection.left()) {
        if (point.y() == selection.top()) {
            return Corner::TopLeft;
        }
        if (point.y() == selection.bottom()) {
            return Corner::BottomLeft;
        }
    }
    if (point.x() == selection.right()) {
        if (point.y() == selection.top()) {
            return Corner::TopRight;
        }
        if (point.y() == selection.bottom()) {
            return Corner::BottomRight;
        }
    }
    return Corner::None;
}

InfoBoxGeometry infoBoxGeometry(const QSize &textSize, const QSize &iconSize, const QPoint &pos, const QRect &boundRect)
{
    const bool hasIcon = !iconSize.isEmpty();
    const QSize icon = hasIcon ? iconSize : QSize(0, 0);
    const int gap = hasIcon ? infoBoxIconGap : 0;
    const int contentWidth = textSize.width() + icon.width() + gap;
    const int contentHeight = std::max(textSize.height(), icon.height());

    InfoBoxGeometry g;
    // The text rectangle takes the full content height, while the icon keeps its own size at the
    // top.
    g.text = QRect(QPoint(pos.x() + icon.width() + gap, pos.y()), QSize(textSize.width(), contentHeight));
    g.icon = QRect(pos, icon);
    // Text of 80 by 16 with an icon of 22 by 22 at (100, 50) makes content of 109 by 22, so the
    // box runs from (94, 44) to (214, 77).
    g.box = QRect(QPoint(pos.x() - infoBoxMargin, pos.y() - infoBoxMargin),
                  QPoint(pos.x() + contentWidth + infoBoxMargin - 1, pos.y() + contentHeight + infoBoxMargin - 1));

    if (!boundRect.isNull() && !boundRect.contains(g.box, true)) {
        // Each shift is zero or negative: a box that sticks out only at the left or top stays
        // where it is. All three rectangles move together, so the content keeps its place in the
        // box.
        const QPoint back(-std::max(0, g.box.right() - boundRect.right()), -std::max(0, g.box.bottom() - boundRect.bottom()));
        g.box.translate(back);
        g.text.translate(back);
        g.icon.translate(back);
    }
    return g;
}

QRect sizeBoxBounds(const QSize &overlaySize)
{
    return QRect(QPoint(5, 5), QPoint(overlaySize.width() - 6, overlaySize.height() - 6));
}
}
