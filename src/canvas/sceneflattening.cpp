// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "sceneflattening.h"

#include "bandedflattening.h"
#include "cacheddropshadoweffect.h"

#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

SceneFlattening::SceneFlattening(QGraphicsScene *scene)
    : scene(scene)
{
}

QPixmap SceneFlattening::pictureKeepingSelection() const
{
    QPixmap pixmap;
    if (scene && !scene->focusItem()) {
        withSelectionLeftOut([&] {
            pixmap = picture();
        });
    }
    return pixmap;
}

std::unique_ptr<BandedFlattening> SceneFlattening::startBands() const
{
    if (!scene || scene->focusItem()) {
        return nullptr;
    }
    QGraphicsPixmapItem *background = opaqueBackground();
    if (!background || background->pixmap().devicePixelRatio() != 1 || scene->sceneRect() != QRectF(scene->sceneRect().toRect())) {
        return nullptr;
    }
    return std::make_unique<BandedFlattening>(scene, background);
}

bool SceneFlattening::paintBand(BandedFlattening *bands, int rows) const
{
    if (!scene || scene->focusItem() || !bands->isValid()) {
        return false;
    }
    withSelectionLeftOut([&] {
        bands->paintNextBand(rows);
    });
    return true;
}

void SceneFlattening::withSelectionLeftOut(const std::function<void()> &paint) const
{
    // Deselected for the moment only: nobody hears of it, and the selection
    // is back before anything is painted on the screen.
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    const QSignalBlocker blocker(scene);
    for (QGraphicsItem *item : selected) {
        item->setSelected(false);
    }
    paint();
    for (QGraphicsItem *item : selected) {
        item->setSelected(true);
    }
}

QGraphicsPixmapItem *SceneFlattening::opaqueBackground() const
{
    if (!scene) {
        return nullptr;
    }
    const QRectF area = scene->sceneRect();
    const QSize size(int(area.width()), int(area.height()));
    const auto items = scene->items(Qt::AscendingOrder);
    if (items.isEmpty()) {
        return nullptr;
    }
    // Only the bottom item can be the picture.
    auto pixmapItem = qgraphicsitem_cast<QGraphicsPixmapItem *>(items.first());
    if (pixmapItem && !pixmapItem->parentItem() && pixmapItem->isVisible() && pixmapItem->pos().isNull() && pixmapItem->transform().isIdentity()
        && pixmapItem->offset().isNull() && pixmapItem->pixmap().size() == size && !pixmapItem->pixmap().hasAlpha()) {
        return pixmapItem;
    }
    return nullptr;
}

QPixmap SceneFlattening::picture() const
{
    if (!scene) {
        return QPixmap();
    }
    const QRectF area = scene->sceneRect();
    const QSize size(int(area.width()), int(area.height()));

    // The picture itself, when it fills the scene without transparency: the
    // annotations are painted straight onto a copy of it, which gives the same
    // pixels as rendering the whole scene at a fraction of the cost.
    QGraphicsPixmapItem *background = opaqueBackground();
    const auto items = scene->items(Qt::AscendingOrder);

    QPixmap pixmap;
    if (background) {
        // Nothing in the scene changes: hiding the picture for the moment
        // would make the next repaint blur all of it again for its shadow.
        // Painted over the copy, the opaque picture gives its own pixels.
        pixmap = background->pixmap();
        auto shadow = qobject_cast<CachedDropShadowEffect *>(background->graphicsEffect());
        if (shadow) {
            shadow->setShadowLeftOut(true);
        }
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            scene->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
        }
        if (shadow) {
            shadow->setShadowLeftOut(false);
        }
        return pixmap;
    }

    // Otherwise the whole scene, without the shadow around the picture.
    QList<QGraphicsEffect *> hiddenEffects;
    for (QGraphicsItem *item : items) {
        if (!item->parentItem() && qgraphicsitem_cast<QGraphicsPixmapItem *>(item) && item->graphicsEffect() && item->graphicsEffect()->isEnabled()) {
            item->graphicsEffect()->setEnabled(false);
            hiddenEffects.append(item->graphicsEffect());
        }
    }
    pixmap = QPixmap(size);
    // Opaque: the scene's background is painted under everything anyway, and
    // a picture without alpha is written faster and smaller.
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        scene->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    }
    for (QGraphicsEffect *effect : std::as_const(hiddenEffects)) {
        effect->setEnabled(true);
    }
    return pixmap;
}
