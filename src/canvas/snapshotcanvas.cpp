// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotcanvas.h"

#include "boxtextgraphicsitem.h"
#include "cacheddropshadoweffect.h"
#include "canvasmaximumsize.h"
#include "graphicsitemfactory.h"
#include "vistrelgraphicsitem.h"

#include <KLocalizedString>

#include <QAction>
#include <QContextMenuEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace
{
constexpr int arrowKeyStep = 2;
constexpr QPointF pasteOffset(-10, 10);
}

SnapshotCanvas::SnapshotCanvas(QWidget *parent)
    : QGraphicsView(parent)
    , contextMenu(new QMenu(this))
{
    QAction *onTop = contextMenu->addAction(i18n("Move on top"));
    onTop->setShortcut(QKeySequence());
    connect(onTop, &QAction::triggered, this, &SnapshotCanvas::moveSelectedItemOnTop);
    QAction *onBottom = contextMenu->addAction(i18n("Move on bottom"));
    onBottom->setShortcut(QKeySequence());
    connect(onBottom, &QAction::triggered, this, &SnapshotCanvas::moveSelectedItemOnBottom);
}

SnapshotCanvas::~SnapshotCanvas()
{
    qDeleteAll(copiedItems);
    // The scene goes first, while this object can still answer its signals.
    if (graphicsScene) {
        disconnect(graphicsScene, nullptr, this, nullptr);
        delete graphicsScene;
    }
}

void SnapshotCanvas::setToolkit(VistrelGraphicsToolkit *toolkit)
{
    if (!toolkit) {
        return;
    }
    this->toolkit = toolkit;
    connect(toolkit, &VistrelGraphicsToolkit::propertyValueChanged, this, &SnapshotCanvas::updateItemProperty);
    connect(toolkit, &VistrelGraphicsToolkit::itemSelected, this, &SnapshotCanvas::deselectItems);
}

void SnapshotCanvas::setPixmap(const QPixmap &pixmap)
{
    if (graphicsScene) {
        // No selection reports while the old items go.
        disconnect(graphicsScene, nullptr, this, nullptr);
        zOrderList.clear();
        creatingItem = nullptr;
        mousePressed = false;
        delete graphicsScene;
        graphicsScene = nullptr;
        pixmapItem = nullptr;
    }

    graphicsScene = new QGraphicsScene(this);
    graphicsScene->setBackgroundBrush(QBrush(QColor(180, 180, 180, 255)));
    connect(graphicsScene, &QGraphicsScene::selectionChanged, this, &SnapshotCanvas::slotSelectionChanged);

    pixmapItem = new QGraphicsPixmapItem(pixmap);
    auto shadow = new CachedDropShadowEffect;
    shadow->setColor(QColor(63, 63, 63, 220));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(20);
    pixmapItem->setGraphicsEffect(shadow);
    graphicsScene->addItem(pixmapItem);

    graphicsScene->setSceneRect(0, 0, pixmap.width(), pixmap.height());
    setScene(graphicsScene);
    adjustMaximumSize();
}

void SnapshotCanvas::adjustMaximumSize()
{
    setMaximumSize(canvasMaximumSize(sceneRect(),
                                     frameWidth(),
                                     minimumSize(),
                                     style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                     verticalScrollBar()->isVisible(),
                                     horizontalScrollBar()->isVisible()));
}

QList<QGraphicsItem *> SnapshotCanvas::stackingOrder() const
{
    return QList<QGraphicsItem *>(zOrderList.cbegin(), zOrderList.cend());
}

QList<VistrelGraphicsItem *> SnapshotCanvas::selectedAnnotationItems() const
{
    QList<VistrelGraphicsItem *> items;
    if (!graphicsScene) {
        return items;
    }
    const QList<QGraphicsItem *> selected = graphicsScene->selectedItems();
    items.reserve(selected.size());
    for (QGraphicsItem *item : selected) {
        // Only annotation items are selectable; anything else is skipped.
        if (auto annotation = qobject_cast<VistrelGraphicsItem *>(item->toGraphicsObject())) {
            items.append(annotation);
        }
    }
    return items;
}

void SnapshotCanvas::deselectItems()
{
    if (graphicsScene) {
        graphicsScene->clearSelection();
    }
}

void SnapshotCanvas::slotSelectionChanged()
{
    if (!graphicsScene) {
        return;
    }
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    if (toolkit) {
        toolkit->updateToolkitState(items);
    }
    if (!items.isEmpty()) {
        captureKeyboardEvents = true;
    }
}

void SnapshotCanvas::slotDisableKeyboardEventsCapture()
{
    captureKeyboardEvents = false;
}

void SnapshotCanvas::updateItemProperty(const QString &name, const QVariant &value)
{
    if (!graphicsScene || !toolkit) {
        return;
    }
    toolkit->updateItemsPropertyValue(selectedAnnotationItems(), name.toLocal8Bit().constData(), value);
}

void SnapshotCanvas::addItemToScene(VistrelGraphicsItem *item)
{
    if (!item || !graphicsScene) {
        return;
    }
    tryToConnectTextItem(item);
    item->setZValue(static_cast<qreal>(zOrderList.size()));
    zOrderList.push_back(item);
    graphicsScene->addItem(item);
}

void SnapshotCanvas::tryToConnectTextItem(VistrelGraphicsItem *item)
{
    auto textItem = qobject_cast<BoxTextGraphicsItem *>(item);
    if (!textItem) {
        return;
    }
    connect(textItem, &BoxTextGraphicsItem::itemDeselected, this, &SnapshotCanvas::deselectItems);
    connect(textItem, &BoxTextGraphicsItem::itemDeselected, this, &SnapshotCanvas::slotDisableKeyboardEventsCapture);
}

void SnapshotCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!toolkit || !pixmapItem || itemAt(event->pos()) != pixmapItem) {
        QGraphicsView::mousePressEvent(event);
        return;
    }

    // A press on the bare image.
    const bool selectionCleared = !graphicsScene->selectedItems().isEmpty();
    if (selectionCleared) {
        graphicsScene->clearSelection();
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }

    const GraphicsItemFactory::CreationPolicy policy = toolkit->itemCreationPolicy();
    if (policy == GraphicsItemFactory::CreateOnPress) {
        if (selectionCleared) {
            return;
        }
        mousePressed = true;
        creatingItem = toolkit->createItem();
        if (creatingItem) {
            creatingItem->createShape(mapToScene(event->pos()), QPointF(0, 0));
            addItemToScene(creatingItem);
        }
        return;
    }
    mousePressed = true;
    startPoint = mapToScene(event->pos());
}

void SnapshotCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!toolkit || !mousePressed) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF point = mapToScene(event->pos());
    if (creatingItem) {
        creatingItem->createShape(startPoint, point);
        return;
    }
    if (toolkit->itemCreationPolicy() == GraphicsItemFactory::CreateOnDrag) {
        creatingItem = toolkit->createItem();
        if (creatingItem) {
            creatingItem->createShape(startPoint, point);
            addItemToScene(creatingItem);
        }
    }
}

void SnapshotCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    mousePressed = false;
    creatingItem = nullptr;
    startPoint = QPointF(0, 0);
    QGraphicsView::mouseReleaseEvent(event);
}

void SnapshotCanvas::resizeEvent(QResizeEvent *event)
{
    adjustMaximumSize();
    QGraphicsView::resizeEvent(event);
}

void SnapshotCanvas::rebuildZIndexOrder()
{
    qreal z = 0;
    for (QGraphicsItem *item : zOrderList) {
        item->setZValue(z);
        z += 1;
    }
}

void SnapshotCanvas::moveSelectedItemOnTop()
{
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    if (items.isEmpty()) {
        return;
    }
    QGraphicsItem *item = items.first();
    zOrderList.remove(item);
    zOrderList.push_back(item);
    rebuildZIndexOrder();
}

void SnapshotCanvas::moveSelectedItemOnBottom()
{
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    if (items.isEmpty()) {
        return;
    }
    QGraphicsItem *item = items.first();
    zOrderList.remove(item);
    zOrderList.push_front(item);
    rebuildZIndexOrder();
}

void SnapshotCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    QGraphicsItem *hit = itemAt(event->pos());
    if (!hit || hit == pixmapItem) {
        return;
    }
    QGraphicsItem *item = hit->topLevelItem();
    graphicsScene->clearSelection();
    item->setSelected(true);

    const QList<QAction *> actions = contextMenu->actions();
    actions.at(0)->setEnabled(zOrderList.empty() || zOrderList.back() != item);
    actions.at(1)->setEnabled(zOrderList.empty() || zOrderList.front() != item);
    contextMenu->exec(event->globalPos());
}

void SnapshotCanvas::copy()
{
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    if (items.isEmpty()) {
        return;
    }
    qDeleteAll(copiedItems);
    copiedItems.clear();
    for (const VistrelGraphicsItem *item : items) {
        copiedItems.append(item->copy());
    }
}

void SnapshotCanvas::paste()
{
    // Without a scene the copies would have nowhere to go.
    if (!graphicsScene) {
        return;
    }
    QList<VistrelGraphicsItem *> nextCopies;
    while (!copiedItems.isEmpty()) {
        VistrelGraphicsItem *item = copiedItems.takeFirst();
        if (!item) {
            continue;
        }
        item->setPos(item->pos() + pasteOffset);
        addItemToScene(item);
        nextCopies.append(item->copy());
    }
    copiedItems = nextCopies;
}

void SnapshotCanvas::removeSelectedItems()
{
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    if (items.isEmpty()) {
        return;
    }
    for (VistrelGraphicsItem *item : items) {
        zOrderList.remove(item);
        if (creatingItem == item) {
            creatingItem = nullptr;
        }
        delete item;
    }
    rebuildZIndexOrder();
}

void SnapshotCanvas::moveSelectedItemsBy(int dx, int dy)
{
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    for (VistrelGraphicsItem *item : items) {
        item->moveBy(dx, dy);
    }
}

void SnapshotCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!captureKeyboardEvents) {
        QGraphicsView::keyPressEvent(event);
        return;
    }

    switch (event->key()) {
    case Qt::Key_Escape:
        deselectItems();
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        removeSelectedItems();
        break;
    case Qt::Key_Left:
        moveSelectedItemsBy(-arrowKeyStep, 0);
        break;
    case Qt::Key_Up:
        moveSelectedItemsBy(0, -arrowKeyStep);
        break;
    case Qt::Key_Right:
        moveSelectedItemsBy(arrowKeyStep, 0);
        break;
    case Qt::Key_Down:
        moveSelectedItemsBy(0, arrowKeyStep);
        break;
    default:
        break;
    }

    if (event->matches(QKeySequence::SelectAll)) {
        if (graphicsScene) {
            QPainterPath area;
            area.addRect(sceneRect());
            graphicsScene->setSelectionArea(area, viewportTransform());
        }
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    }
    event->accept();
}
