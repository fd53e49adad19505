// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "laidouttext.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

class QPainter;

/**
 * The overlay's magnifier: the device pixels around the pointer, enlarged
 * without smoothing, in a square beside the pointer with a thin grid between
 * the pixels and the pointer's pixel framed; below it the pointer's device
 * coordinates and the colour there as #rrggbb.
 *
 * It is drawn from the frozen picture, whose device pixel ratio is the
 * overlay's. The square stays inside the monitor the pointer is on, flipping
 * to the other side of the pointer near an edge, and never covers the
 * pointer's pixel.
 */
class OverlayMagnifier
{
public:
    /// Device pixels across the square; odd, so that the pointer's is in the middle.
    static constexpr int pixelsAcross = 21;
    /// Overlay pixels per enlarged device pixel.
    static constexpr int cellSize = 10;
    /// Overlay pixels between the pointer and the nearest side of the square.
    static constexpr int pointerGap = 16;

    /// Where each part lies, in device pixels of the screen: the enlarged
    /// pixels, each cellPixels across, inside their frame, the text box below
    /// the frame, and the whole.
    struct Geometry {
        QRect cells;
        int cellPixels = 0;
        int frameWidth = 0;
        QRect label;
        QRect area;
    };

    /// The frozen picture and the monitors' rectangles in device pixels.
    void setPicture(const QImage &picture, const QVector<QRect> &screens);
    /// The text is written in the overlay's boxes' font, made from this one.
    void setFont(const QFont &overlayFont);

    /// The monitors of the X screen in device pixels.
    static QVector<QRect> monitors();

    /// Shows the magnifier at the device pixel under the pointer, or hides it;
    /// returns the overlay region to repaint, the old place and the new one.
    QRegion moveTo(bool visible, const QPoint &pixel);
    bool isVisible() const;

    /// The colour of the frozen picture under the pointer, as #rrggbb.
    QString colourName() const;
    /// The overlay rectangle it covers; null while hidden.
    QRect area() const;
    /// The overlay rectangle its square paints over entirely (not the text
    /// box, which lets the overlay show through); null while hidden.
    QRect coveredArea() const;
    /// Where its parts lie now.
    Geometry placement() const;

    /// Draws it where region, the painter's region to repaint, meets it.
    void paint(QPainter *painter, const QRegion &region) const;
    /// Draws it whole.
    void paint(QPainter *painter) const;

    /// The parts' places for the pointer on pixel inside screen, on an overlay
    /// of the given ratio, with a text box labelHeight overlay pixels high.
    static Geometry geometry(const QPoint &pixel, const QRect &screen, qreal ratio, int labelHeight);

private:
    /// The square, frame and all, in device pixels.
    const QImage &square() const;
    QRect screenAt(const QPoint &pixel) const;
    qreal ratio() const;
    int labelBoxHeight();

    QImage pixels;
    QVector<QRect> screens;
    QFont font;
    // The label's last text, laid out once for the pieces it is drawn in.
    mutable LaidOutText labelText;
    // Zero until measured.
    int labelHeight = 0;
    bool visible = false;
    QPoint pointer;
    Geometry placed;
    // The square as last drawn, for the pointer and cell size it was drawn for.
    mutable QImage squareImage;
    mutable QPoint squarePointer;
    mutable int squareCellPixels = 0;
};
