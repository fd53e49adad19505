// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPixmap>

#include <functional>
#include <memory>

class BandedFlattening;
class QGraphicsPixmapItem;
class QGraphicsScene;

/**
 * The canvas's scene flattened into the final picture: the picture with its
 * annotations, at the scene's size, without the shadow around the picture.
 * The picture that fills the scene opaquely is copied and painted over;
 * otherwise the whole scene is rendered.
 */
class SceneFlattening
{
public:
    /// @p scene may be null: there is no picture then.
    explicit SceneFlattening(QGraphicsScene *scene);

    /// The picture as the scene shows it now, selection handles and text cursor included.
    QPixmap picture() const;
    /// The picture without the selection, which stays as it is; null while
    /// a text has the keyboard, as its cursor would show.
    QPixmap pictureKeepingSelection() const;
    /// The same picture to be painted a band at a time with paintBand();
    /// null while a text has the keyboard, or when the scene is only
    /// flattened in one piece.
    std::unique_ptr<BandedFlattening> startBands() const;
    /// Paints the next band of @p bands, @p rows high at most, without the
    /// selection; false while a text has the keyboard or when the bands'
    /// scene is gone.
    bool paintBand(BandedFlattening *bands, int rows) const;

private:
    /// The bottom item when it is an opaque picture filling the scene.
    QGraphicsPixmapItem *opaqueBackground() const;
    /// Paints with the selection left out for the moment, unknown to anyone.
    void withSelectionLeftOut(const std::function<void()> &paint) const;

    QGraphicsScene *scene;
};
