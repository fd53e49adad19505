// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaymagnifier.h"

#include "devicepixels.h"
#include "directcapture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace
{
constexpr QColor frameColor(20, 20, 20);
constexpr QColor outsideColor(0, 0, 0);
constexpr QColor gridColor(0, 0, 0, 70);
constexpr QColor centreInnerColor(255, 255, 255);
constexpr QColor centreOuterColor(0, 0, 0);
constexpr QColor labelColor(0, 0, 0, 180);
constexpr QColor labelTextColor(218, 218, 218);
constexpr int labelMargin = 6;

int devicePixels(int overlayPixels, qreal ratio)
{
    return std::max(1, int(std::lround(overlayPixels * ratio)));
}

// The start of a run of length pixels on one side of the pointer's pixel at
// p, the after side first, or on the other side when that is too short; kept
// inside first … last when neither side has room.
int sideStart(int p, int gap, int length, int first, int last, bool afterFirst)
{
    const int after = p + 1 + gap;
    const int before = p - gap - length;
    const bool fitsAfter = after + length - 1 <= last;
    const bool fitsBefore = before >= first;
    int start = afterFirst ? (fitsAfter || !fitsBefore ? after : before) : (fitsBefore || !fitsAfter ? before : after);
    if (!fitsAfter && !fitsBefore) {
        start = (last - p > p - first) ? after : before;
    }
    return std::clamp(start, first, std::max(first, last - length + 1));
}

// A rectangle's outline of the given width, drawn inside it.
void fillOutline(QPainter *painter, const QRect &rect, int width, const QColor &color)
{
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
    painter->fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), color);
    painter->fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), color);
    painter->fillRect(QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width), color);
}
}

void OverlayMagnifier::setPicture(const QImage &picture, const QVector<QRect> &screens)
{
    pixels = picture;
    this->screens = screens;
    visible = false;
    placed = Geometry();
}

QVector<QRect> OverlayMagnifier::monitors()
{
    QVector<QRect> rects;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        rects.append(DirectCapture::deviceGeometry(screen));
    }
    return rects;
}

void OverlayMagnifier::setFont(const QFont &overlayFont)
{
    // The overlay's boxes write in this font too.
    font = QFont(overlayFont.family(), 8, QFont::Bold, false);
    labelHeight = 2 * QFontMetrics(font).lineSpacing() + 2 * labelMargin;
}

QRegion OverlayMagnifier::moveTo(bool visible, const QPoint &pixel)
{
    const QRect before = area();
    const bool wasVisible = this->visible;
    const QPoint wasAt = pointer;
    this->visible = visible && !pixels.isNull();
    pointer = pixel;
    if (!this->visible) {
        return wasVisible ? QRegion(before) : QRegion();
    }
    if (wasVisible && wasAt == pixel) {
        return QRegion();
    }
    placed = geometry(pixel, screenAt(pixel), ratio(), labelHeight);
    return QRegion(before).united(area());
}

bool OverlayMagnifier::isVisible() const
{
    return visible;
}

QString OverlayMagnifier::colourName() const
{
    if (!pixels.valid(pointer)) {
        return QString();
    }
    return QColor(pixels.pixel(pointer)).name(QColor::HexRgb);
}

QRect OverlayMagnifier::area() const
{
    return visible ? DevicePixels::toOverlayRect(placed.area, ratio()) : QRect();
}

QRect OverlayMagnifier::coveredArea() const
{
    if (!visible) {
        return QRect();
    }
    // The overlay pixels wholly inside the square.
    const qreal r = ratio();
    const QRect square(placed.area.topLeft(), QPoint(placed.area.right(), placed.label.top() - 1));
    const QPoint topLeft(int(std::ceil(square.left() / r)), int(std::ceil(square.top() / r)));
    const QPoint bottomRight(int(std::floor((square.right() + 1) / r)) - 1, int(std::floor((square.bottom() + 1) / r)) - 1);
    return QRect(topLeft, bottomRight);
}

OverlayMagnifier::Geometry OverlayMagnifier::placement() const
{
    return placed;
}

OverlayMagnifier::Geometry OverlayMagnifier::geometry(const QPoint &pixel, const QRect &screen, qreal ratio, int labelHeight)
{
    Geometry g;
    g.cellPixels = devicePixels(cellSize, ratio);
    g.frameWidth = devicePixels(1, ratio);
    const int side = pixelsAcross * g.cellPixels + 2 * g.frameWidth;
    const int label = devicePixels(labelHeight, ratio);
    const int gap = devicePixels(pointerGap, ratio);
    const QSize whole(side, side + label);
    // To the right of the pointer and above it, unless the monitor ends there.
    const int left = sideStart(pixel.x(), gap, whole.width(), screen.left(), screen.right(), true);
    const int top = sideStart(pixel.y(), gap, whole.height(), screen.top(), screen.bottom(), false);
    g.area = QRect(QPoint(left, top), whole);
    g.cells = QRect(left + g.frameWidth, top + g.frameWidth, pixelsAcross * g.cellPixels, pixelsAcross * g.cellPixels);
    g.label = QRect(left, top + side, side, label);
    return g;
}

void OverlayMagnifier::paint(QPainter *painter) const
{
    if (!visible) {
        return;
    }
    const qreal r = ratio();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Device pixels from here, so that every enlarged pixel covers whole ones.
    const QTransform overlay = painter->worldTransform();
    painter->setWorldTransform(QTransform::fromScale(1 / r, 1 / r), true);

    const QRect square(placed.area.topLeft(), QSize(placed.area.width(), placed.label.top() - placed.area.top()));
    fillOutline(painter, square, placed.frameWidth, frameColor);

    const int c = placed.cellPixels;
    const QRect around(pointer - QPoint(pixelsAcross / 2, pixelsAcross / 2), QSize(pixelsAcross, pixelsAcross));
    const QRect inside = around.intersected(pixels.rect());
    if (inside != around) {
        painter->fillRect(placed.cells, outsideColor);
    }
    if (!inside.isEmpty()) {
        const QRect target(placed.cells.topLeft() + (inside.topLeft() - around.topLeft()) * c, inside.size() * c);
        painter->drawImage(target, pixels, inside);
    }

    for (int i = 1; i < pixelsAcross; ++i) {
        painter->fillRect(QRect(placed.cells.left() + i * c, placed.cells.top(), 1, placed.cells.height()), gridColor);
        painter->fillRect(QRect(placed.cells.left(), placed.cells.top() + i * c, placed.cells.width(), 1), gridColor);
    }
    // The pointer's pixel: a light ring on its grid lines, a dark one round that.
    const int ring = placed.frameWidth;
    const QRect inner(placed.cells.topLeft() + QPoint(pixelsAcross / 2, pixelsAcross / 2) * c, QSize(c + ring, c + ring));
    fillOutline(painter, inner.adjusted(-ring, -ring, ring, ring), ring, centreOuterColor);
    fillOutline(painter, inner, ring, centreInnerColor);

    painter->setWorldTransform(overlay);
    const QRect label = DevicePixels::toOverlayRect(placed.label, r);
    painter->fillRect(label, labelColor);
    painter->setFont(font);
    painter->setPen(labelTextColor);
    const QString text = QStringLiteral("%1, %2\n%3").arg(pointer.x()).arg(pointer.y()).arg(colourName());
    painter->drawText(label.adjusted(labelMargin, labelMargin, -labelMargin, -labelMargin), Qt::AlignCenter, text);
    painter->restore();
}

QRect OverlayMagnifier::screenAt(const QPoint &pixel) const
{
    for (const QRect &screen : screens) {
        if (screen.contains(pixel)) {
            return screen;
        }
    }
    return pixels.rect();
}

qreal OverlayMagnifier::ratio() const
{
    return pixels.isNull() ? 1.0 : pixels.devicePixelRatio();
}
