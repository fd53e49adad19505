// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsPixmapItem>

// The picture at the bottom of the canvas: every other item lies above it.
// Where items above it are opaque (a Pixelate area's blocks) its pixels would
// only be painted over on screen: there they are left out, which saves a copy
// of every pixel a dragged area covers.
class PictureItem : public QGraphicsPixmapItem
{
public:
    explicit PictureItem(const QPixmap &pixmap);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Shown smaller than its pixels, the picture is drawn from a copy made at
    // that size with every pixel weighed in: scaled while painting, most
    // pixels would be skipped and thin lines and text break up. False when
    // the painter does not shrink it.
    bool paintReduced(QPainter *painter);
    // The device pixels the opaque parts of the items above cover, as far as
    // they lie on whole pixels.
    QRegion coveredPixels(const QPainter &painter) const;

    QPixmap reduced;
    qint64 reducedFrom = 0;
};
