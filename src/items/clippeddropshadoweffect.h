// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsDropShadowEffect>

class QPainter;

// A drop shadow that is not drawn where the painter cannot draw anyway.
// The scene paints the effect of an item that has child items even when the
// item lies outside the area being repainted, and the plain effect then blurs
// the whole item for nothing; with many items on the canvas each repaint paid
// for the blurs of the items near the repainted area.
class ClippedDropShadowEffect : public QGraphicsDropShadowEffect
{
    Q_OBJECT
public:
    explicit ClippedDropShadowEffect(QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;
};

// Whether a shadow covering the given device rectangle shows through the
// device's clip; an empty clip means the whole device is painted.
bool shadowReachesClip(const QRect &deviceRect, const QRegion &deviceClip);
