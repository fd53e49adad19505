// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "selectionoutline.h"

#include "overlaylayout.h"
#include "pixelrows.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace
{
constexpr int reach = OverlayLayout::outlineReach;
// An edge's pixels are those of a straight line this far from its ends.
constexpr int cornerSpan = OverlayLayout::cornerReach + 1;

// Where the outline of choice may cover pixels: the straight parts of the
// top, bottom, left and right edge, each with the line it lies along, and
// the zones around the top left, top right, bottom left and bottom right
// corner, where it bends.
struct Zones {
    std::array<QRect, 4> edges;
    std::array<int, 4> lines;
    std::array<QRect, 4> corners;
};

Zones zonesOf(const QRect &choice)
{
    const int left = choice.left();
    const int right = choice.right() + 1;
    const int top = choice.top();
    const int bottom = choice.bottom() + 1;
    Zones zones;
    zones.edges = {
        QRect(QPoint(left + cornerSpan, top - reach), QPoint(right - cornerSpan - 1, top + reach)),
        QRect(QPoint(left + cornerSpan, bottom - reach), QPoint(right - cornerSpan - 1, bottom + reach)),
        QRect(QPoint(left - reach, top + cornerSpan), QPoint(left + reach, bottom - cornerSpan - 1)),
        QRect(QPoint(right - reach, top + cornerSpan), QPoint(right + reach, bottom - cornerSpan - 1)),
    };
    zones.lines = {top, bottom, left, right};
    zones.corners = {
        QRect(QPoint(left - reach, top - reach), QPoint(left + cornerSpan - 1, top + cornerSpan - 1)),
        QRect(QPoint(right - cornerSpan, top - reach), QPoint(right + reach, top + cornerSpan - 1)),
        QRect(QPoint(left - reach, bottom - cornerSpan), QPoint(left + cornerSpan - 1, bottom + reach)),
        QRect(QPoint(right - cornerSpan, bottom - cornerSpan), QPoint(right + reach, bottom + reach)),
    };
    return zones;
}

bool isAcross(size_t edge)
{
    return edge < 2;
}

QRgb blended(QRgb pixel, const std::array<QRgb, 256> &table)
{
    return 0xff000000u | (qRed(table[qRed(pixel)]) << 16) | (qGreen(table[qGreen(pixel)]) << 8) | qBlue(table[qBlue(pixel)]);
}

// Blends each pixel of zone in region (the painter's coordinates, shift
// from those of pixels) through the table tableAt(x, y) names, if any.
template<typename TableAt>
void blendThrough(QImage *pixels,
                  const QPoint &shift,
                  const QRegion &region,
                  const QRect &zone,
                  const std::vector<std::array<QRgb, 256>> &tables,
                  TableAt tableAt)
{
    const qsizetype stride = pixels->bytesPerLine();
    for (const QRect &part : region.intersected(zone.intersected(pixels->rect().translated(-shift)))) {
        uchar *first = pixels->scanLine(part.top() + shift.y());
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(first + qsizetype(y - part.top()) * stride) + shift.x();
            // An edge along the rows touches rows pages apart: ask for those ahead.
            if (y + PixelRows::ahead <= part.bottom()) {
                PixelRows::fetch(row + part.left() + PixelRows::ahead * stride / 4, qsizetype(part.width()) * 4);
            }
            for (int x = part.left(); x <= part.right(); ++x) {
                if (const qint16 index = tableAt(x, y); index >= 0) {
                    row[x] = blended(row[x], tables[index]);
                }
            }
        }
    }
}
}

SelectionOutline::SelectionOutline(const QColor &color)
    : color(color)
{
}

SelectionOutline::~SelectionOutline() = default;

void SelectionOutline::stroke(QPainter *painter, const QRectF &rect) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->setPen(QPen(color, OverlayLayout::outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(rect, OverlayLayout::outlineCornerRadius, OverlayLayout::outlineCornerRadius, Qt::AbsoluteSize);
    painter->restore();
}

std::unique_ptr<SelectionOutline::Profiles> SelectionOutline::takeProfiles(QImage::Format format) const
{
    // One small outline for each value, in a tile of that value; its corners
    // lie far enough apart to leave each other's zones alone, and its edges
    // are straight in the middle.
    const int side = 2 * cornerSpan + 4;
    const int margin = reach + 3;
    const int pitch = side + 2 * margin;
    QImage tiles(16 * pitch, 16 * pitch, format);
    const auto tileOrigin = [&](int k) {
        return QPoint(k % 16 * pitch, k / 16 * pitch);
    };
    {
        QPainter painter(&tiles);
        for (int k = 0; k < 256; ++k) {
            painter.fillRect(QRect(tileOrigin(k), QSize(pitch, pitch)), QColor(k, k, k));
        }
        for (int k = 0; k < 256; ++k) {
            stroke(&painter, QRectF(tileOrigin(k) + QPoint(margin, margin), QSizeF(side, side)));
        }
    }
    auto taken = std::make_unique<Profiles>();
    taken->format = format;
    // The table of the pixel at inTile in every tile.
    const auto tableOf = [&](const QPoint &inTile) -> qint16 {
        std::array<QRgb, 256> table;
        bool touched = false;
        for (int k = 0; k < 256; ++k) {
            table[k] = tiles.pixel(tileOrigin(k) + inTile);
            touched = touched || table[k] != qRgb(k, k, k);
        }
        if (!touched) {
            return -1;
        }
        const auto index = qint16(std::find(taken->tables.begin(), taken->tables.end(), table) - taken->tables.begin());
        if (index == qint16(taken->tables.size())) {
            taken->tables.push_back(table);
        }
        return index;
    };
    const Zones zones = zonesOf(QRect(margin, margin, side, side));
    const int middle = margin + side / 2;
    for (size_t edge = 0; edge < zones.edges.size(); ++edge) {
        for (int offset = -reach; offset <= reach; ++offset) {
            const int at = zones.lines[edge] + offset;
            taken->edges[edge][offset + reach] = tableOf(isAcross(edge) ? QPoint(middle, at) : QPoint(at, middle));
        }
    }
    for (size_t corner = 0; corner < zones.corners.size(); ++corner) {
        const QRect &zone = zones.corners[corner];
        for (int y = zone.top(); y <= zone.bottom(); ++y) {
            for (int x = zone.left(); x <= zone.right(); ++x) {
                taken->corners[corner].push_back(tableOf(QPoint(x, y)));
            }
        }
    }
    return taken;
}

void SelectionOutline::paint(QPainter *painter, const QRect &choice, const QRegion &region) const
{
    QPoint at;
    QImage *pixels = PixelRows::directTarget(painter, choice, choice.size(), &at);
    const bool straightPartsLong = choice.width() > 2 * cornerSpan && choice.height() > 2 * cornerSpan;
    // Opaque pixels blend alike in both formats; the overlay paints no others.
    const bool opaqueFormat = pixels && (pixels->format() == QImage::Format_RGB32 || pixels->format() == QImage::Format_ARGB32_Premultiplied);
    if (!opaqueFormat || !straightPartsLong) {
        stroke(painter, QRectF(choice.left(), choice.top(), choice.width(), choice.height()));
        return;
    }
    if (!profiles || profiles->format != pixels->format()) {
        profiles = takeProfiles(pixels->format());
    }
    const QPoint shift = at - choice.topLeft();
    const Zones zones = zonesOf(choice);
    for (size_t edge = 0; edge < zones.edges.size(); ++edge) {
        const auto &byOffset = profiles->edges[edge];
        const int line = zones.lines[edge];
        const bool across = isAcross(edge);
        blendThrough(pixels, shift, region, zones.edges[edge], profiles->tables, [&](int x, int y) {
            return byOffset[(across ? y : x) - line + reach];
        });
    }
    for (size_t corner = 0; corner < zones.corners.size(); ++corner) {
        const QRect &zone = zones.corners[corner];
        const qint16 *byPixel = profiles->corners[corner].data() - zone.left();
        blendThrough(pixels, shift, region, zone, profiles->tables, [&](int x, int y) {
            return byPixel[(y - zone.top()) * zone.width() + x];
        });
    }
}
