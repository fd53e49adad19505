// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaypainter.h"

#include "config-ocr.h"
#include "devicepixels.h"
#include "graypicture.h"
#include "pixelrows.h"

#include <KLocalizedString>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

using namespace SelectionGeometry;

namespace
{
constexpr QColor accentColor(113, 207, 66);
constexpr int handleAlpha = 100;
constexpr QColor veilColor(0, 0, 0, 160);
constexpr QColor infoBoxColor(0, 0, 0, 180);
constexpr QColor infoTextColor(218, 218, 218);
constexpr qreal infoBoxCornerRadius = 5.0;
constexpr QPoint instructionsPosition(20, 20);
constexpr QPoint sizeBoxOffset(15, 15);
constexpr int infoFontPointSize = 8;
// The handles' 1-pixel pen, antialiased, reaches this far past their rectangles.
constexpr int handleReach = 2;
// The cross lines' caps and antialiasing, where they are stroked.
constexpr int crossStrokeReach = 3;

// On whole device pixels the cross pen covers the pixel on either side of a
// line in full, and its caps lie outside the window: filled rectangles give
// the same pixels without stroking a path. Empty when the device pixel
// ratio puts the lines between pixels.
std::vector<QRect> crossLineFills(const QRect &overlay, const QPoint &center, qreal ratio)
{
    if (ratio != qRound(ratio)) {
        return {};
    }
    return {verticalCrossLine(center.x(), overlay), horizontalCrossLine(center.y(), overlay)};
}

QRect overlayRect(const QPainter *painter, const OverlayLayout &layout)
{
    // A surface on one monitor paints its part of an overlay over several.
    return layout.overlay.isNull() ? QRect(0, 0, painter->device()->width(), painter->device()->height()) : layout.overlay;
}
}

OverlayPainter::OverlayPainter(const QFont &overlayFont)
    : font(textFont(overlayFont))
    , veil(GrayPicture::veilTable(veilColor))
    , outline(accentColor)
    , instructions(VISTREL_WITH_OCR ? i18n("Click on a window to select it or click and drag to grab a screen selection\n"
                                           "Press Enter key to edit it, Ctrl+C to copy it, Ctrl+S to save it, Ctrl+P to pin it\n"
                                           "Ctrl+T to copy the text in it; hold Shift for the magnifier, Ctrl+C then copies its colour\n"
                                           "Press Esc key to exit")
                                    : i18n("Click on a window to select it or click and drag to grab a screen selection\n"
                                           "Press Enter key to edit it, Ctrl+C to copy it, Ctrl+S to save it, Ctrl+P to pin it\n"
                                           "Hold Shift for the magnifier, Ctrl+C then copies its colour\n"
                                           "Press Esc key to exit"))
{
}

QFont OverlayPainter::textFont(const QFont &overlayFont)
{
    return QFont(overlayFont.family(), infoFontPointSize, QFont::Bold, false);
}

QImage OverlayPainter::grayPicture(const QPixmap &desktop)
{
    const QImage pixels = desktop.toImage();
    return GrayPicture::veilsDirectly(pixels) ? QImage() : GrayPicture::gray(pixels);
}

void OverlayPainter::paint(QPainter *painter, const OverlayLayout &layout, const QPixmap &desktop, const QImage &grayDesktop, const QRegion &region) const
{
    paintPictures(painter, layout, desktop, grayDesktop, region);
    if (layout.crossVisible) {
        paintCrossLines(painter, overlayRect(painter, layout), layout.crossCenter, region);
    }
    paintInstructions(painter, region);
    paintSizeBox(painter, layout, region);
}

void OverlayPainter::paintPictures(QPainter *painter,
                                   const OverlayLayout &layout,
                                   const QPixmap &desktop,
                                   const QImage &grayDesktop,
                                   const QRegion &region) const
{
    const qreal ratio = desktop.devicePixelRatio();
    // Shares the pixels: no copy is made.
    const QImage desktopPixels = desktop.toImage();
    // The pictures go rectangle by rectangle of what is repainted: a copy of a
    // plain rectangle costs far less than one through a clip of many.
    const auto paintPicture = [&](const QRect &target) {
        const QRect source = DevicePixels::toDeviceRect(target, ratio);
        QPoint at;
        if (QImage *pixels = desktopPixels.depth() == 32 ? PixelRows::directTarget(painter, target, source.size(), &at) : nullptr) {
            PixelRows::copy(desktopPixels, source, pixels, at);
            return;
        }
        painter->setClipRect(target);
        painter->drawPixmap(target, desktop, source);
        painter->setClipping(false);
    };

    // Each pixel gets one picture: the colour one inside the choice, the grey
    // and veiled one outside it, none under the cross lines, which cover it.
    QRegion pictured = region;
    if (layout.crossVisible) {
        for (const QRect &line : crossLineFills(overlayRect(painter, layout), layout.crossCenter, painter->device()->devicePixelRatioF())) {
            pictured -= line;
        }
    }
    for (const QRect &part : pictured.intersected(layout.choice)) {
        paintPicture(part);
    }
    paintOutline(painter, layout.choice, region);
    paintHandles(painter, layout.handles, region);
    // The outline's outer half goes under the grey picture.
    const QImage &gray = grayDesktop.isNull() ? desktopPixels : grayDesktop;
    for (const QRect &part : pictured.subtracted(layout.choice)) {
        paintVeiled(painter, part, gray);
    }
}

void OverlayPainter::paintVeiled(QPainter *painter, const QRect &target, const QImage &gray) const
{
    const QRect source = DevicePixels::toDeviceRect(target, gray.devicePixelRatio());
    // The veil goes on straight into the pixels being painted, where they are
    // the picture's one for one.
    QPoint at;
    if (QImage *pixels = PixelRows::directTarget(painter, target, source.size(), &at)) {
        GrayPicture::veilInto(gray, source, pixels, at, veil);
        return;
    }
    QImage piece(source.size(), QImage::Format_RGB32);
    GrayPicture::veilInto(gray, source, &piece, QPoint(0, 0), veil);
    piece.setDevicePixelRatio(gray.devicePixelRatio());
    painter->setClipRect(target);
    painter->drawImage(target, piece);
    painter->setClipping(false);
}

void OverlayPainter::paintOutline(QPainter *painter, const QRect &choice, const QRegion &region) const
{
    if (choice.isValid() && region.intersects(outlineArea(choice))) {
        outline.paint(painter, choice, region);
    }
}

void OverlayPainter::paintHandles(QPainter *painter, const std::array<QRect, 4> &handles, const QRegion &region) const
{
    const bool reached = std::any_of(handles.begin(), handles.end(), [&](const QRect &handle) {
        return !handle.isNull() && region.intersects(handle.adjusted(-handleReach, -handleReach, handleReach, handleReach));
    });
    if (!reached) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QColor fill = accentColor;
    fill.setAlpha(handleAlpha);
    painter->setBrush(fill);
    painter->setPen(QPen(accentColor, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QRect &handle : handles) {
        painter->drawRect(handle);
    }
    painter->restore();
}

void OverlayPainter::paintCrossLines(QPainter *painter, const QRect &overlay, const QPoint &center, const QRegion &region) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->setPen(QPen(accentColor, OverlayLayout::crossLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const std::vector<QRect> fills = crossLineFills(overlay, center, painter->device()->devicePixelRatioF());
    if (!fills.empty()) {
        for (const QRect &line : fills) {
            // Rectangle by rectangle, as a fill through a plain rectangle clip
            // is much cheaper than one through the repaint's many.
            for (const QRect &part : region.intersected(line)) {
                QPoint at;
                if (QImage *pixels = PixelRows::directTarget(painter, part, part.size(), &at)) {
                    PixelRows::fill(pixels, QRect(at, part.size()), accentColor.rgba());
                    continue;
                }
                painter->setClipRect(part);
                painter->fillRect(part, accentColor);
            }
        }
    } else {
        const int reach = crossStrokeReach;
        if (region.intersects(QRect(center.x() - reach, -reach, 2 * reach, overlay.height() + 2 * reach))) {
            painter->drawLine(QPoint(center.x(), 0), QPoint(center.x(), overlay.height()));
        }
        if (region.intersects(QRect(-reach, center.y() - reach, overlay.width() + 2 * reach, 2 * reach))) {
            painter->drawLine(QPoint(0, center.y()), QPoint(overlay.width(), center.y()));
        }
    }
    painter->restore();
}

void OverlayPainter::paintInstructions(QPainter *painter, const QRegion &region) const
{
    // The boxes cost text layout; skip them when the repaint does not reach them.
    if (region.intersects(instructionsBox())) {
        paintInfoBox(painter, infoBoxGeometry(textSize(instructions), QSize(), instructionsPosition, QRect()), QPixmap(), instructions);
    }
}

void OverlayPainter::paintSizeBox(QPainter *painter, const OverlayLayout &layout, const QRegion &region) const
{
    if (layout.sizeBox.isNull() || !region.intersects(layout.sizeBox)) {
        return;
    }
    const InfoBoxGeometry geometry = sizeBoxGeometry(layout.sizeText, layout.sizeIcon, layout.crossCenter, overlayRect(painter, layout).size());
    paintInfoBox(painter, geometry, layout.sizeIcon, layout.sizeText);
}

void OverlayPainter::paintInfoBox(QPainter *painter, const InfoBoxGeometry &geometry, const QPixmap &icon, const QString &text) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(infoBoxColor);
    painter->drawRoundedRect(geometry.box, infoBoxCornerRadius, infoBoxCornerRadius, Qt::AbsoluteSize);
    if (!icon.isNull()) {
        painter->drawPixmap(geometry.icon, icon);
    }
    painter->setFont(font);
    painter->setPen(QPen(infoTextColor, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    laidOut(text).draw(painter, geometry.text, Qt::AlignLeft | Qt::AlignVCenter);
    painter->restore();
}

InfoBoxGeometry OverlayPainter::sizeBoxGeometry(const QString &text, const QPixmap &icon, const QPoint &cross, const QSize &overlaySize) const
{
    const QSize iconSize = icon.isNull() ? QSize() : icon.size() / icon.devicePixelRatio();
    return infoBoxGeometry(textSize(text), iconSize, cross + sizeBoxOffset, sizeBoxBounds(overlaySize));
}

QSize OverlayPainter::textSize(const QString &text) const
{
    return laidOut(text).size();
}

const LaidOutText &OverlayPainter::laidOut(const QString &text) const
{
    LaidOutText &laidOut = text == instructions ? instructionsText : sizeText;
    if (laidOut.text() != text || laidOut.text().isNull()) {
        laidOut = LaidOutText(text, font);
    }
    return laidOut;
}

QRect OverlayPainter::instructionsBox() const
{
    if (instructionsBoxCache.isNull()) {
        instructionsBoxCache = infoBoxGeometry(textSize(instructions), QSize(), instructionsPosition, QRect()).box;
    }
    return instructionsBoxCache;
}
