// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <array>
#include <memory>

class QPainter;

/**
 * The choice's outline: a rounded rectangle over its edges, stroked
 * antialiased in the accent colour.
 *
 * Qt's stroke works through the whole outline whatever the clip, which on a
 * large choice costs more than the rest of a drag move's repaint. Where the
 * painter writes straight into a 32-bit picture, the edges' straight parts
 * are instead blended pixel by pixel through tables, and only the corners
 * are stroked, each with a small rounded rectangle that shares its edges.
 * The tables are taken from Qt's own stroke over a ramp of every value, so
 * the pixels are Qt's.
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
    // For each distance from an edge line, -reach to reach, what each value
    // of a colour channel becomes; null where the stroke leaves it alone.
    struct EdgeProfile {
        std::array<std::unique_ptr<std::array<QRgb, 256>>, 7> rows;
    };
    struct Profiles {
        QImage::Format format;
        EdgeProfile top, bottom, left, right;
    };

    void stroke(QPainter *painter, const QRectF &rect) const;
    std::unique_ptr<Profiles> takeProfiles(QImage::Format format) const;
    void paintStraightParts(QImage *pixels, const QPoint &shift, const QRect &choice, const QRegion &region) const;
    void paintCorners(QPainter *painter, const QRect &choice, const QRegion &region) const;

    const QColor color;
    mutable std::unique_ptr<Profiles> profiles;
};
