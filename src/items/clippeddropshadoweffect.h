// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsDropShadowEffect>

class QPainter;

// A drop shadow that is not drawn where the painter cannot draw anyway, and
// is not blurred again while its item only moves.
// The scene paints the effect of an item that has child items even when the
// item lies outside the area being repainted, and the plain effect then blurs
// the whole item for nothing; with many items on the canvas each repaint paid
// for the blurs of the items near the repainted area. The plain effect also
// blurs on every paint, though the scene keeps the item's rendering while it
// only moves: the draws it made from that rendering are kept and made again.
class ClippedDropShadowEffect : public QGraphicsDropShadowEffect
{
    Q_OBJECT
public:
    explicit ClippedDropShadowEffect(QObject *parent = nullptr);
    ~ClippedDropShadowEffect() override;

protected:
    void draw(QPainter *painter) override;

private:
    void forgetShadow();
};

// Whether a shadow covering the given device rectangle shows through the
// device's clip; an empty clip means the whole device is painted.
bool shadowReachesClip(const QRect &deviceRect, const QRegion &deviceClip);
