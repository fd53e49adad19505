// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "drawrecording.h"

#include <QPaintEngine>
#include <QPainter>

#include <climits>

// Records image and pixmap draws in a list, so that they can be painted again at an offset. A
// QPainter opened on the device reaches this engine through paintEngine(), and drawPixmap() and
// drawImage() append to the device's list. State changes and other draw calls that a replay could
// not reproduce clear the shared complete flag, which nothing here sets again. replay() walks the
// list in order and does not look at the flag, so callers have to ask isComplete() themselves.
class DrawRecordingEngine : public QPaintEngine
{
public:
    // Claiming AllFeatures keeps QPainter from emulating transforms, opacity and the like itself,
    // so they reach updateState() as they were set.
    explicit DrawRecordingEngine(DrawRecording *recording)
        : QPaintEngine(AllFeatures)
        , recording(recording)
    {
    }

    bool begin(QPaintDevice *) override
    {
        return true;
    }

    bool end() override
    {
        return true;
    }

    void updateState(const QPaintEngineState &state) override
    {
        // Only draws as they are given can be replayed on another painter.
        const QPaintEngine::DirtyFlags changed = state.state();
        // The new value is tested, not just the flag: going back to the identity does no harm, but
        // it does not restore a recording already marked incomplete.
        if ((changed & DirtyTransform) && !state.transform().isIdentity()) {
            recording->complete = false;
        }
        if ((changed & DirtyOpacity) && state.opacity() != 1) {
            recording->complete = false;
        }
        if ((changed & DirtyCompositionMode) && state.compositionMode() != QPainter::CompositionMode_SourceOver) {
            recording->complete = false;
        }
        // Removing a clip or switching clipping off also sets these flags, so each is paired with
        // a test that a clip is really in force.
        if (((changed & (DirtyClipRegion | DirtyClipPath)) && state.clipOperation() != Qt::NoClip) || ((changed & DirtyClipEnabled) && state.isClipEnabled())) {
            recording->complete = false;
        }
    }

    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        DrawRecording::Draw draw;
        draw.target = target;
        draw.source = source;
        // The key is compared as the draw arrives, so leaveOut() has to be called before painting.
        if (pixmap.cacheKey() == recording->leftOutKey) {
            draw.leftOut = true;
        } else {
            draw.pixmap = pixmap;
        }
        recording->draws.append(draw);
    }

    void drawImage(const QRectF &target, const QImage &image, const QRectF &source, Qt::ImageConversionFlags flags) override
    {
        DrawRecording::Draw draw;
        draw.target = target;
        draw.image = image;
        draw.source = source;
        draw.flags = flags;
        recording->draws.append(draw);
    }

    void drawPath(const QPainterPath &) override
    {
        recording->complete = false;
    }

    void drawPolygon(const QPointF *, int, PolygonDrawMode) override
    {
        recording->complete = false;
    }

    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override
    {
        recording->complete = false;
    }

    void drawTextItem(const QPointF &, const QTextItem &) override
    {
        recording->complete = false;
    }

    Type type() const override
    {
        return User;
    }

private:
    DrawRecording *recording;
};

// The engine keeps a plain pointer back to this object, which owns it.
DrawRecording::DrawRecording()
    : engine(std::make_unique<DrawRecordingEngine>(this))
{
}

DrawRecording::~DrawRecording() = default;

void DrawRecording::leaveOut(qint64 pixmapKey)
{
    leftOutKey = pixmapKey;
}

bool DrawRecording::isComplete() const
{
    return complete;
}

qint64 DrawRecording::size() const
{
    qint64 bytes = 0;
    for (const Draw &draw : draws) {
        // Widening to qint64 first keeps the product from overflowing int. A 100 by 50 pixmap of
        // depth 32 counts 100 * 50 * 32 / 8 = 20000 bytes; a left-out one is null and counts 0.
        bytes += draw.image.sizeInBytes() + qint64(draw.pixmap.width()) * draw.pixmap.height() * draw.pixmap.depth() / 8;
    }
    return bytes;
}

void DrawRecording::replay(QPainter *painter, const QPoint &shift, const QPixmap &leftOut) const
{
    for (const Draw &draw : draws) {
        const QRectF target = draw.target.translated(shift);
        // An entry holds either an image or a pixmap, so a null image means a pixmap draw.
        if (!draw.image.isNull()) {
            painter->drawImage(target, draw.image, draw.source, draw.flags);
        } else {
            painter->drawPixmap(target, draw.leftOut ? leftOut : draw.pixmap, draw.source);
        }
    }
}

QPaintEngine *DrawRecording::paintEngine() const
{
    return engine.get();
}

int DrawRecording::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
    case PdmWidthMM:
    case PdmHeightMM:
        // Draws land anywhere in device coordinates.
        return 1 << 24;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    // The same ratio of 1 in Qt's fixed-point form.
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
