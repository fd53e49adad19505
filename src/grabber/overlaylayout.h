// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>

/**
 * Where the parts of the overlay that follow the input are painted.
 *
 * Comparing the layout before and after an input event gives the region whose
 * pixels may differ, so that only that region is repainted.
 */
struct OverlayLayout {
    // The outline is drawn with a pen of outlineWidth over the choice's
    // floating-point edges, its corners rounded by outlineCornerRadius.
    static constexpr qreal outlineWidth = 3.0;
    static constexpr qreal outlineCornerRadius = 5.0;
    // How far the outline's pixels reach to either side of an edge line; one
    // more than half the pen keeps antialiasing in.
    static constexpr int outlineReach = 3;
    // The rounded corners bend away from the edge lines within this distance
    // of the ends.
    static constexpr int cornerReach = 8;
    // On a whole coordinate a cross line covers the pixel before the line and
    // the pixel after it.
    static constexpr int crossLineWidth = 2;

    // The whole overlay, in its own coordinates; null where it is the painter's device.
    QRect overlay;
    // In colour and outlined; null when there is no choice.
    QRect choice;
    // Null rectangles when there is no selection.
    std::array<QRect, 4> handles;
    bool crossVisible = false;
    QPoint crossCenter;
    // The size box; null when it is not drawn.
    QRect sizeBox;
    QString sizeText;
    // The pointed window's icon in the size box, and what tells it apart.
    QPixmap sizeIcon;
    qulonglong sizeIconKey = 0;
};

// Every pixel that the outline of choice may cover.
QRegion outlineArea(const QRect &choice);

// The pixels that the cross lines through x and y cover on whole device pixels.
QRect verticalCrossLine(int x, const QRect &overlay);
QRect horizontalCrossLine(int y, const QRect &overlay);

// Every pixel whose painting depends on what differs between before and after.
QRegion changedRegion(const OverlayLayout &before, const OverlayLayout &after, const QRect &overlay);
