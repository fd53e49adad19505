// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPixmap>
#include <QRectF>

#include <memory>

class QPainter;

// A device that keeps the images and pixmaps painted on it, to draw them
// again later on another painter, shifted, with that painter's own state.
// Anything else painted on it makes the recording incomplete.
class DrawRecording : public QPaintDevice
{
public:
    DrawRecording();
    ~DrawRecording() override;

    // A pixmap with this cache key is not kept: the replay is given it.
    void leaveOut(qint64 pixmapKey);
    bool isComplete() const;
    // The bytes the kept images and pixmaps hold.
    qint64 size() const;
    // Draws what was recorded, moved by the given device offset; a pixmap
    // left out is replaced by the one given.
    void replay(QPainter *painter, const QPoint &shift, const QPixmap &leftOut) const;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class DrawRecordingEngine;

    struct Draw {
        QRectF target;
        QImage image;
        QPixmap pixmap;
        bool leftOut = false;
        QRectF source;
        Qt::ImageConversionFlags flags;
    };

    QList<Draw> draws;
    qint64 leftOutKey = 0;
    bool complete = true;
    std::unique_ptr<QPaintEngine> engine;
};
