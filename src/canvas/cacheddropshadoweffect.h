// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsDropShadowEffect>
#include <QGraphicsItem>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QTransform>

// A drop shadow that keeps its last rendering while neither its source nor the
// way it is mapped to the device changes. The plain effect blurs its whole
// visible source on every paint, however small the exposed area: on a large
// image that made every repaint of the canvas cost a full blur.
class CachedDropShadowEffect : public QGraphicsDropShadowEffect
{
    Q_OBJECT
public:
    explicit CachedDropShadowEffect(QObject *parent = nullptr);

    /// While on, the source is painted without its shadow and the rendering
    /// is left as it is: for painting the scene into a file, without changing
    /// the items (which would blur the whole source again at the next repaint).
    void setShadowLeftOut(bool leftOut);
    /// Says that the given item, the effect's source, covers its bounding
    /// rectangle with opaque pixels: there the item paints itself, as the
    /// shadow under it cannot show; null takes that back.
    void setOpaqueSource(QGraphicsItem *source);

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    void invalidate();
    void drawRendering(QPainter *painter);
    void drawOpaqueSource(QPainter *painter);
    void scheduleShadow();

    QPixmap rendered;
    QPoint renderedOffset;
    QTransform renderedTransform;
    QSize renderedDeviceSize;
    bool valid = false;
    bool shadowLeftOut = false;
    QGraphicsItem *opaqueSource = nullptr;
    // The first paint on screen shows an opaque source at once; its shadow,
    // which takes a blur of all of it, comes with the next paint.
    bool shownOnScreen = false;
    bool shadowScheduled = false;
};
