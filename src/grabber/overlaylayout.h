// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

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
    // In colour and outlined; null when there is no choice.
    QRect choice;
    // Null rectangles when there is no selection.
    std::array<QRect, 4> handles;
    bool crossVisible = false;
    QPoint crossCenter;
    // The size box; null when it is not drawn.
    QRect sizeBox;
    QString sizeText;
    qulonglong sizeIconKey = 0;
};

// Every pixel whose painting depends on what differs between before and after.
QRegion changedRegion(const OverlayLayout &before, const OverlayLayout &after, const QRect &overlay);
