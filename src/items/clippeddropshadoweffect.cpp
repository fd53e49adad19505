// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clippeddropshadoweffect.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

ClippedDropShadowEffect::ClippedDropShadowEffect(QObject *parent)
    : QGraphicsDropShadowEffect(parent)
{
}

void ClippedDropShadowEffect::draw(QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (engine) {
        // The system clip is the region being repainted, in device coordinates.
        const QRect deviceRect = painter->deviceTransform().mapRect(boundingRect()).toAlignedRect();
        if (!shadowReachesClip(deviceRect, engine->systemClip())) {
            return;
        }
    }
    QGraphicsDropShadowEffect::draw(painter);
}

bool shadowReachesClip(const QRect &deviceRect, const QRegion &deviceClip)
{
    return deviceClip.isEmpty() || deviceClip.intersects(deviceRect.adjusted(-1, -1, 1, 1));
}
