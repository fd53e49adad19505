// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaymagnifier.h"

#include "capturebackend.h"
#include "devicepixels.h"
#include "overlaypainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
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

// The tone of a colour channel under one grid line, and under two where they
// cross, as a fill of the grid colour over it leaves it.
struct GridShades {
    std::array<uchar, 256> once;
    std::array<uchar, 256> twice;
};

const GridShades &gridShades()
{
    static const GridShades shades = [] {
        QImage ramp(256, 1, QImage::Format_RGB32);
        for (int v = 0; v < 256; ++v) {
            ramp.setPixel(v, 0, qRgb(v, v, v));
        }
        QPainter painter(&ramp);
        painter.fillRect(ramp.rect(), gridColor);
        painter.end();
        GridShades s;
        for (int v = 0; v < 256; ++v) {
            s.once[v] = uchar(qRed(ramp.pixel(v, 0)));
        }
        for (int v = 0; v < 256; ++v) {
            s.twice[v] = s.once[s.once[v]];
        }
        return s;
    }();
    return shades;
}

QRgb shaded(QRgb colour, const std::array<uchar, 256> &shade)
{
    return qRgb(shade[qRed(colour)], shade[qGreen(colour)], shade[qBlue(colour)]);
}

void fillRect(QImage *image, const QRect &rect, QRgb colour)
{
    const QRect r = rect.intersected(image->rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image->scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, colour);
    }
}

// A rectangle's outline of the given width, drawn inside it.
void fillOutline(QImage *image, const QRect &rect, int width, QRgb colour)
{
    fillRect(image, QRect(rect.left(), rect.top(), rect.width(), width), colour);
    fillRect(image, QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    fillRect(image, QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), colour);
    fillRect(image, QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width), colour);
}
}

void OverlayMagnifier::setPicture(const QImage &picture, const QVector<QRect> &screens)
{
    pixels = picture;
    this->screens = screens;
    visible = false;
    placed = Geometry();
    squareCellPixels = 0;
}

QVector<QRect> OverlayMagnifier::monitors()
{
    QVector<QRect> rects;
    const MonitorList monitors = CaptureBackend::instance()->monitors();
    for (const Monitor &monitor : monitors) {
        rects.append(monitor.deviceRect);
    }
    return rects;
}

void OverlayMagnifier::setFont(const QFont &overlayFont)
{
    font = OverlayPainter::textFont(overlayFont);
    labelText = LaidOutText();
    // Measured when first shown: measuring loads the system's list of fonts,
    // which a program waiting in the tray has no use for.
    labelHeight = 0;
}

int OverlayMagnifier::labelBoxHeight()
{
    if (labelHeight == 0) {
        labelHeight = 2 * QFontMetrics(font).lineSpacing() + 2 * labelMargin;
    }
    return labelHeight;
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
    placed = geometry(pixel, screenAt(pixel), ratio(), labelBoxHeight());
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
    paint(painter, QRegion(area()));
}

void OverlayMagnifier::paint(QPainter *painter, const QRegion &region) const
{
    if (!visible) {
        return;
    }
    const qreal r = ratio();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QTransform overlay = painter->worldTransform();
    // The pieces' clips replace the painter's own until restore().
    const QRegion within = painter->hasClipping() ? region.intersected(painter->clipRegion()) : region;
    // Drawing through one plain rectangle of the repaint at a time costs far
    // less than through all of them. Where the ratio puts rectangles' edges
    // inside device pixels, such pieces could overlap: there it goes at once.
    const bool wholePixels = r == std::round(r);
    const auto inPieces = [&](const QRect &deviceRect, const auto &draw) {
        const QRect rect = DevicePixels::toOverlayRect(deviceRect, r);
        if (!wholePixels) {
            draw(rect);
            return;
        }
        for (const QRect &piece : within.intersected(rect)) {
            painter->setClipRect(piece);
            draw(piece);
        }
        painter->setClipping(false);
    };

    const QRect square(placed.area.topLeft(), QSize(placed.area.width(), placed.label.top() - placed.area.top()));
    inPieces(square, [&](const QRect &) {
        // Device pixels, so that every enlarged pixel covers whole ones.
        painter->setWorldTransform(QTransform::fromScale(1 / r, 1 / r), true);
        painter->drawImage(placed.area.topLeft(), this->square());
        painter->setWorldTransform(overlay);
    });

    const QRect label = DevicePixels::toOverlayRect(placed.label, r);
    const QString text = QStringLiteral("%1, %2\n%3").arg(pointer.x()).arg(pointer.y()).arg(colourName());
    if (labelText.text() != text) {
        labelText = LaidOutText(text, font);
    }
    painter->setFont(font);
    painter->setPen(labelTextColor);
    inPieces(placed.label, [&](const QRect &piece) {
        painter->fillRect(piece, labelColor);
        labelText.draw(painter, label.adjusted(labelMargin, labelMargin, -labelMargin, -labelMargin), Qt::AlignCenter);
    });
    painter->restore();
}

const QImage &OverlayMagnifier::square() const
{
    const int c = placed.cellPixels;
    const int frame = placed.frameWidth;
    const int side = pixelsAcross * c + 2 * frame;
    if (squarePointer == pointer && squareImage.width() == side && squareCellPixels == c) {
        return squareImage;
    }
    squarePointer = pointer;
    squareCellPixels = c;
    if (squareImage.size() != QSize(side, side)) {
        // The frame stays; the rest is drawn over on every move.
        squareImage = QImage(side, side, QImage::Format_RGB32);
        squareImage.fill(frameColor);
    }

    // The enlarged pixels and the grid between them in one pass, a row of
    // cells at a time.
    const GridShades &shades = gridShades();
    const QPoint corner = pointer - QPoint(pixelsAcross / 2, pixelsAcross / 2);
    std::array<QRgb, pixelsAcross> colours;
    std::array<QRgb, pixelsAcross> onGridRow;
    std::array<QRgb, pixelsAcross> onCrossing;
    for (int row = 0; row < pixelsAcross; ++row) {
        for (int column = 0; column < pixelsAcross; ++column) {
            const QPoint source = corner + QPoint(column, row);
            colours[column] = pixels.valid(source) ? pixels.pixel(source) : outsideColor.rgb();
            onGridRow[column] = shaded(colours[column], shades.once);
            onCrossing[column] = shaded(colours[column], shades.twice);
        }
        // The first line of a row of cells is on the grid above it but for
        // the first row; the others are alike.
        const int top = frame + row * c;
        const auto fillLine = [&](int y, const std::array<QRgb, pixelsAcross> &cells, const std::array<QRgb, pixelsAcross> &gridColumn) {
            QRgb *line = reinterpret_cast<QRgb *>(squareImage.scanLine(y)) + frame;
            for (int column = 0; column < pixelsAcross; ++column) {
                QRgb *cell = line + column * c;
                std::fill(cell, cell + c, cells[column]);
                if (column > 0) {
                    *cell = gridColumn[column];
                }
            }
        };
        fillLine(top, row > 0 ? onGridRow : colours, row > 0 ? onCrossing : onGridRow);
        if (c > 1) {
            fillLine(top + 1, colours, onGridRow);
            const uchar *plain = squareImage.constScanLine(top + 1) + frame * sizeof(QRgb);
            for (int y = top + 2; y < top + c; ++y) {
                std::copy_n(plain, pixelsAcross * c * sizeof(QRgb), squareImage.scanLine(y) + frame * sizeof(QRgb));
            }
        }
    }

    // The pointer's pixel: a light ring on its grid lines, a dark one round that.
    const int ring = frame;
    const QRect inner(QPoint(frame, frame) + QPoint(pixelsAcross / 2, pixelsAcross / 2) * c, QSize(c + ring, c + ring));
    fillOutline(&squareImage, inner.adjusted(-ring, -ring, ring, ring), ring, centreOuterColor.rgb());
    fillOutline(&squareImage, inner, ring, centreInnerColor.rgb());
    return squareImage;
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
