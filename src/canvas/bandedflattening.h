// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>

class QGraphicsPixmapItem;
class QGraphicsScene;

/**
 * The final picture of a scene whose bottom item is an opaque picture filling
 * it, painted a band of rows at a time. Each band is the scene rendered into
 * the whole picture with the band as the clip, the items whose drawing can
 * reach into it chosen with the widest shadow around them: every pixel is
 * drawn just as rendering the scene in one piece draws it.
 */
class BandedFlattening
{
public:
    BandedFlattening(QGraphicsScene *scene, QGraphicsPixmapItem *background);

    /// False once the scene is gone.
    bool isValid() const;
    bool isFinished() const;
    /// Paints the next band, @p rows high at most.
    void paintNextBand(int rows);
    int width() const;
    /// The finished picture; the flattening is left empty.
    QPixmap takePicture();

private:
    QPointer<QGraphicsScene> scene;
    QGraphicsPixmapItem *background;
    QImage source;
    QImage target;
    /// How far beyond an item's bounding rectangle its drawing can reach, in rows.
    int reach = 0;
    int nextRow = 0;
};
