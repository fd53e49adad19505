// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "overlaylayout.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <array>
#include <memory>
#include <vector>

class QPainter;

/**
 * The choice's outline: a rounded rectangle over its edges, stroked
 * antialiased in the accent colour.
 *
 * Qt's stroke works through the whole outline whatever the clip, which on a
 * large choice costs more than the rest of a drag move's repaint. Where the
 * painter writes straight into a 32-bit picture, each pixel the outline
 * covers is instead blended through a table of what each value of a colour
 * channel becomes there. The tables are taken once from Qt's own stroke over
 * every value: along the edges, where the pixels are alike from end to end,
 * and around the corners, pixel by pixel. So the pixels are Qt's.
 */
class SelectionOutline
{
public:
    explicit SelectionOutline(const QColor &color);
    ~SelectionOutline();

    // Paints the outline of choice where it lies in region, over what the
    // painter's target holds there.
    void paint(QPainter *painter, const QRect &choice, const QRegion &region) const;

private:
    // What each value of a colour channel becomes under the outline, one
    // table for each way a pixel is covered; for each pixel the outline may
    // cover, the table it goes through, or -1 where it is left alone.
    struct Profiles {
        QImage::Format format;
        std::vector<std::array<QRgb, 256>> tables;
        // Top, bottom, left and right edge, by distance from the edge line.
        std::array<std::array<qint16, 2 * OverlayLayout::outlineReach + 1>, 4> edges;
        // The same corners, row by row of each one's zone.
        std::array<std::vector<qint16>, 4> corners;
    };

    void stroke(QPainter *painter, const QRectF &rect) const;
    std::unique_ptr<Profiles> takeProfiles(QImage::Format format) const;

    const QColor color;
    mutable std::unique_ptr<Profiles> profiles;
};
