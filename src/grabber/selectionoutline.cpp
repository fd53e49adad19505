// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "selectionoutline.h"

#include "overlaylayout.h"
#include "pixelrows.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace
{
constexpr int reach = OverlayLayout::outlineReach;
// An edge's pixels are those of a straight line this far from its ends.
constexpr int cornerSpan = OverlayLayout::cornerReach + 1;
// The pixels around each corner where the outline bends: top left, top
// right, bottom left, bottom right.
std::array<QRect, 4> cornerZones(const QRect &choice)
{
    const int left = choice.left();
    const int right = choice.right() + 1;
    const int top = choice.top();
    const int bottom = choice.bottom() + 1;
    return {
        QRect(QPoint(left - reach, top - reach), QPoint(left + cornerSpan - 1, top + cornerSpan - 1)),
        QRect(QPoint(right - cornerSpan, top - reach), QPoint(right + reach, top + cornerSpan - 1)),
        QRect(QPoint(left - reach, bottom - cornerSpan), QPoint(left + cornerSpan - 1, bottom + reach)),
        QRect(QPoint(right - cornerSpan, bottom - cornerSpan), QPoint(right + reach, bottom + reach)),
    };
}

// The ramp's straight edges run this far past the 256 values on either side.
constexpr int rampMargin = 40;

QRgb blended(QRgb pixel, const std::array<QRgb, 256> &table)
{
    return 0xff000000u | (qRed(table[qRed(pixel)]) << 16) | (qGreen(table[qGreen(pixel)]) << 8) | qBlue(table[qBlue(pixel)]);
}

// The ramp's pixel of value k at distance offset from an edge line.
using RampPixel = std::function<QRgb(int offset, int k)>;

template<typename Profile>
void takeProfile(Profile *profile, const RampPixel &pixel)
{
    for (int offset = -reach; offset <= reach; ++offset) {
        auto table = std::make_unique<std::array<QRgb, 256>>();
        bool touched = false;
        for (int k = 0; k < 256; ++k) {
            (*table)[k] = pixel(offset, k);
            touched = touched || (*table)[k] != qRgb(k, k, k);
        }
        if (touched) {
            profile->rows[offset + reach] = std::move(table);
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
    auto taken = std::make_unique<Profiles>();
    taken->format = format;
    // Column (or row) rampMargin + k holds the value k in every channel.
    const int length = 256 + 2 * rampMargin;
    const int across = 2 * rampMargin;
    const int line = rampMargin / 2;
    QImage wide(length, across, format);
    QImage tall(across, length, format);
    for (int along = 0; along < length; ++along) {
        const int k = std::clamp(along - rampMargin, 0, 255);
        for (int a = 0; a < across; ++a) {
            wide.setPixel(along, a, qRgb(k, k, k));
            tall.setPixel(a, along, qRgb(k, k, k));
        }
    }
    {
        QPainter painter(&wide);
        stroke(&painter, QRectF(line, line, length - 2 * line, across - 2 * line));
    }
    {
        QPainter painter(&tall);
        stroke(&painter, QRectF(line, line, across - 2 * line, length - 2 * line));
    }
    const int far = across - line;
    taken->corners = takeCornerProfiles(format);
    takeProfile(&taken->top, [&](int offset, int k) {
        return wide.pixel(rampMargin + k, line + offset);
    });
    takeProfile(&taken->bottom, [&](int offset, int k) {
        return wide.pixel(rampMargin + k, far + offset);
    });
    takeProfile(&taken->left, [&](int offset, int k) {
        return tall.pixel(line + offset, rampMargin + k);
    });
    takeProfile(&taken->right, [&](int offset, int k) {
        return tall.pixel(far + offset, rampMargin + k);
    });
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
    paintStraightParts(pixels, at - choice.topLeft(), choice, region);
    paintCorners(pixels, at - choice.topLeft(), choice, region);
}

void SelectionOutline::paintStraightParts(QImage *pixels, const QPoint &shift, const QRect &choice, const QRegion &region) const
{
    const int left = choice.left();
    const int right = choice.right() + 1;
    const int top = choice.top();
    const int bottom = choice.bottom() + 1;
    const QRect inPixels = pixels->rect().translated(-shift);
    const auto paintAcross = [&](const QRect &band, int line, const EdgeProfile &profile) {
        for (const QRect &part : region.intersected(band.intersected(inPixels))) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const auto &table = profile.rows[y - line + reach];
                if (!table) {
                    continue;
                }
                auto *row = reinterpret_cast<QRgb *>(pixels->scanLine(y + shift.y())) + shift.x();
                for (int x = part.left(); x <= part.right(); ++x) {
                    row[x] = blended(row[x], *table);
                }
            }
        }
    };
    const auto paintAlong = [&](const QRect &band, int line, const EdgeProfile &profile) {
        const qsizetype stride = pixels->bytesPerLine();
        for (const QRect &part : region.intersected(band.intersected(inPixels))) {
            uchar *first = pixels->scanLine(part.top() + shift.y());
            for (int y = part.top(); y <= part.bottom(); ++y) {
                auto *row = reinterpret_cast<QRgb *>(first + qsizetype(y - part.top()) * stride) + shift.x();
                // The rows lie pages apart: ask for those ahead.
                if (y + PixelRows::ahead <= part.bottom()) {
                    PixelRows::fetch(row + part.left() + PixelRows::ahead * stride / 4, qsizetype(part.width()) * 4);
                }
                for (int x = part.left(); x <= part.right(); ++x) {
                    if (const auto &table = profile.rows[x - line + reach]) {
                        row[x] = blended(row[x], *table);
                    }
                }
            }
        }
    };
    paintAcross(QRect(QPoint(left + cornerSpan, top - reach), QPoint(right - cornerSpan - 1, top + reach)), top, profiles->top);
    paintAcross(QRect(QPoint(left + cornerSpan, bottom - reach), QPoint(right - cornerSpan - 1, bottom + reach)), bottom, profiles->bottom);
    paintAlong(QRect(QPoint(left - reach, top + cornerSpan), QPoint(left + reach, bottom - cornerSpan - 1)), left, profiles->left);
    paintAlong(QRect(QPoint(right - reach, top + cornerSpan), QPoint(right + reach, bottom - cornerSpan - 1)), right, profiles->right);
}

SelectionOutline::CornerProfiles SelectionOutline::takeCornerProfiles(QImage::Format format) const
{
    // One small outline for each value, in a tile of that value; its corners
    // lie far enough apart to leave each other's zones alone.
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
    CornerProfiles taken;
    const std::array<QRect, 4> zones = cornerZones(QRect(margin, margin, side, side));
    for (size_t corner = 0; corner < zones.size(); ++corner) {
        const QRect &zone = zones[corner];
        for (int y = zone.top(); y <= zone.bottom(); ++y) {
            for (int x = zone.left(); x <= zone.right(); ++x) {
                std::array<QRgb, 256> table;
                bool touched = false;
                for (int k = 0; k < 256; ++k) {
                    table[k] = tiles.pixel(tileOrigin(k) + QPoint(x, y));
                    touched = touched || table[k] != qRgb(k, k, k);
                }
                qint16 index = -1;
                if (touched) {
                    const auto found = std::find(taken.tables.begin(), taken.tables.end(), table);
                    index = qint16(found - taken.tables.begin());
                    if (found == taken.tables.end()) {
                        taken.tables.push_back(table);
                    }
                }
                taken.pixels[corner].push_back(index);
            }
        }
    }
    return taken;
}

void SelectionOutline::paintCorners(QImage *pixels, const QPoint &shift, const QRect &choice, const QRegion &region) const
{
    const QRect inPixels = pixels->rect().translated(-shift);
    const std::array<QRect, 4> zones = cornerZones(choice);
    for (size_t corner = 0; corner < zones.size(); ++corner) {
        const QRect &zone = zones[corner];
        const std::vector<qint16> &indices = profiles->corners.pixels[corner];
        for (const QRect &part : region.intersected(zone.intersected(inPixels))) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                auto *row = reinterpret_cast<QRgb *>(pixels->scanLine(y + shift.y())) + shift.x();
                const qint16 *index = indices.data() + (y - zone.top()) * zone.width() - zone.left();
                for (int x = part.left(); x <= part.right(); ++x) {
                    if (index[x] >= 0) {
                        row[x] = blended(row[x], profiles->corners.tables[index[x]]);
                    }
                }
            }
        }
    }
}
