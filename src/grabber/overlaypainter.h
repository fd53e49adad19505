// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "graypicture.h"
#include "laidouttext.h"
#include "overlaylayout.h"
#include "selectiongeometry.h"
#include "selectionoutline.h"

#include <QFont>
#include <QPixmap>
#include <QRegion>
#include <QString>

#include <array>

class QPainter;

/**
 * Paints the overlay, layer by layer: the desktop in colour inside the
 * choice, the choice's outline and handles, the grey and veiled desktop
 * outside it, the cross lines, the instructions and the size box. Each layer
 * is painted only where the repaint reaches it.
 *
 * Positions are the overlay's; the pictures hold device pixels at their
 * device pixel ratio.
 */
class OverlayPainter
{
public:
    explicit OverlayPainter(const QFont &overlayFont);

    // The font the boxes write in, on an overlay in overlayFont.
    static QFont textFont(const QFont &overlayFont);

    // The picture painted outside the choice, before the veil: the desktop
    // in grey, one byte a pixel. Null where the desktop's own pixels are
    // made grey as they are painted, which needs no screen-sized copy.
    static QImage grayPicture(const QPixmap &desktop);

    // Paints what of the overlay lies in region: desktop in colour inside the
    // choice, in grey with the veil over it outside, from grayDesktop unless
    // that is null.
    void paint(QPainter *painter, const OverlayLayout &layout, const QPixmap &desktop, const QImage &grayDesktop, const QRegion &region) const;

    // Where the size box showing text, and icon if it is not null, goes for
    // the cross at cross on an overlay of overlaySize.
    SelectionGeometry::InfoBoxGeometry sizeBoxGeometry(const QString &text, const QPixmap &icon, const QPoint &cross, const QSize &overlaySize) const;

private:
    void paintPictures(QPainter *painter, const OverlayLayout &layout, const QPixmap &desktop, const QImage &grayDesktop, const QRegion &region) const;
    // gray is a grey picture or one that GrayPicture::veilsDirectly().
    void paintVeiled(QPainter *painter, const QRect &target, const QImage &gray) const;
    void paintOutline(QPainter *painter, const QRect &choice, const QRegion &region) const;
    void paintHandles(QPainter *painter, const std::array<QRect, 4> &handles, const QRegion &region) const;
    void paintCrossLines(QPainter *painter, const QRect &overlay, const QPoint &center, const QRegion &region) const;
    void paintInstructions(QPainter *painter, const QRegion &region) const;
    void paintSizeBox(QPainter *painter, const OverlayLayout &layout, const QRegion &region) const;
    void paintInfoBox(QPainter *painter, const SelectionGeometry::InfoBoxGeometry &geometry, const QPixmap &icon, const QString &text) const;

    QSize textSize(const QString &text) const;
    const LaidOutText &laidOut(const QString &text) const;
    QRect instructionsBox() const;

    const QFont font;
    const GrayPicture::VeilTable veil;
    const SelectionOutline outline;
    const QString instructions;
    // Each box's last text: the instructions never change, and every input
    // event measures the size text twice and may draw it.
    mutable LaidOutText instructionsText;
    mutable LaidOutText sizeText;
    mutable QRect instructionsBoxCache;
};
