// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotcanvas.h"

#include "additemscommand.h"
#include "bandedflattening.h"
#include "boxtextgraphicsitem.h"
#include "cacheddropshadoweffect.h"
#include "canvasmaximumsize.h"
#include "changeitemscommand.h"
#include "graphicsitemfactory.h"
#include "handlegraphicsitem.h"
#include "pictureitem.h"
#include "pixelategraphicsitem.h"
#include "sceneflattening.h"
#include "textgraphicsitem.h"
#include "vistrelgraphicsitem.h"
#include "wholepixels.h"

#include <KLocalizedString>
#include <KStandardAction>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QUndoStack>

#include <algorithm>

namespace
{
constexpr int arrowKeyStep = 2;
constexpr QColor backgroundColor(180, 180, 180, 255);
// Over what lies outside the picture: it is not saved.
constexpr QColor outsideVeil(180, 180, 180, 160);
// Room beyond an annotation outside the picture, to grab its handles.
constexpr int outsideMargin = 10;

enum class Handles { Included, LeftOut };

// What an annotation shows in the scene: its parts, with the handles shown or without them.
QRectF extent(const QGraphicsItem *item, Handles handles = Handles::Included)
{
    QRectF area = item->sceneBoundingRect();
    const QList<QGraphicsItem *> children = item->childItems();
    for (const QGraphicsItem *child : children) {
        if (child->isVisible() && (handles == Handles::Included || !dynamic_cast<const HandleGraphicsItem *>(child))) {
            area |= extent(child, handles);
        }
    }
    return area;
}

// A picture with transparent parts as it is saved: over the canvas's grey.
// Shown as it is, the shadow behind it would darken what shows through.
QPixmap onBackground(const QPixmap &pixmap)
{
    if (!pixmap.hasAlpha()) {
        return pixmap;
    }
    QPixmap flattened(pixmap.size());
    flattened.setDevicePixelRatio(pixmap.devicePixelRatio());
    flattened.fill(backgroundColor);
    QPainter(&flattened).drawPixmap(0, 0, pixmap);
    return flattened;
}
}

SnapshotCanvas::SnapshotCanvas(QWidget *parent)
    : QGraphicsView(parent)
    , contextMenu(new QMenu(this))
    , history(new QUndoStack(this))
    , undoEntry(KStandardAction::undo(this, &SnapshotCanvas::undo, this))
    , redoEntry(KStandardAction::redo(this, &SnapshotCanvas::redo, this))
    , editing(
          this,
          &annotations,
          [this](VistrelGraphicsItem *item) {
              addItemToScene(item);
          },
          [this](QUndoCommand *command) {
              record(command);
          })
{
    QAction *onTop = contextMenu->addAction(i18n("Move on top"));
    onTop->setShortcut(QKeySequence());
    connect(onTop, &QAction::triggered, this, &SnapshotCanvas::moveSelectedItemOnTop);
    QAction *onBottom = contextMenu->addAction(i18n("Move on bottom"));
    onBottom->setShortcut(QKeySequence());
    connect(onBottom, &QAction::triggered, this, &SnapshotCanvas::moveSelectedItemOnBottom);

    undoEntry->setEnabled(false);
    redoEntry->setEnabled(false);
    connect(history, &QUndoStack::canUndoChanged, undoEntry, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, redoEntry, &QAction::setEnabled);
    // Every edit, undo and redo may move an annotation across the picture's edge.
    connect(history, &QUndoStack::indexChanged, this, &SnapshotCanvas::scheduleViewAreaFit);
    contextMenu->addSeparator();
    contextMenu->addAction(undoEntry);
    contextMenu->addAction(redoEntry);
    // The shortcuts work wherever the canvas's window has the focus.
    addAction(undoEntry);
    addAction(redoEntry);
}

SnapshotCanvas::~SnapshotCanvas()
{
    // The commands delete the items they hold outside the scene.
    history->clear();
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
    connect(toolkit, &VistrelGraphicsToolkit::itemSelected, this, &SnapshotCanvas::endTextEditing);
}

void SnapshotCanvas::endTextEditing()
{
    if (!graphicsScene) {
        return;
    }
    // While the view is without the keyboard (a tool button took it) the
    // scene remembers its focus item and gives it back when the view regains
    // the keyboard: take the focus back, drop it and let the scene remember none.
    const bool hadFocus = graphicsScene->hasFocus();
    graphicsScene->setFocus();
    graphicsScene->setFocusItem(nullptr);
    if (!hadFocus) {
        graphicsScene->clearFocus();
    }
}

void SnapshotCanvas::setPixmap(const QPixmap &pixmap)
{
    history->clear();
    mouseGesture.cancel();
    textSession.cancel();
    if (graphicsScene) {
        // No selection reports while the old items go.
        disconnect(graphicsScene, nullptr, this, nullptr);
        annotations.clear();
        creatingItem = nullptr;
        mousePressed = false;
        delete graphicsScene;
        graphicsScene = nullptr;
        pixmapItem = nullptr;
    }

    graphicsScene = new QGraphicsScene(this);
    graphicsScene->setBackgroundBrush(QBrush(backgroundColor));
    connect(graphicsScene, &QGraphicsScene::selectionChanged, this, &SnapshotCanvas::slotSelectionChanged);

    const QPixmap shown = onBackground(pixmap);
    // Pixelation blocks are made of what is shown.
    picture = shown.toImage();
    pixmapItem = new PictureItem(shown);
    auto shadow = new CachedDropShadowEffect;
    shadow->setColor(QColor(63, 63, 63, 220));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(20);
    shadow->setOpaqueSource(pixmapItem);
    pixmapItem->setGraphicsEffect(shadow);
    graphicsScene->addItem(pixmapItem);

    graphicsScene->setSceneRect(0, 0, pixmap.width(), pixmap.height());
    setScene(graphicsScene);
    setSceneRect(graphicsScene->sceneRect());
    outsideVeiled = false;
    // The scene's opaque background is painted under every exposed pixel:
    // the viewport's own fill before it would be one more pass over them.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    adjustMaximumSize();
}

void SnapshotCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    // The opaque picture covers the background under it; only the rest is filled.
    const QRect exposed = WholePixels::deviceRect(*painter, rect);
    const QRect covered = pixmapItem && pixmapItem->isVisible() ? WholePixels::deviceRect(*painter, pixmapItem->sceneBoundingRect()) : QRect();
    if (exposed.isNull() || covered.isNull() || !exposed.intersects(covered)) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    for (const QRect &part : QRegion(exposed) - QRegion(covered)) {
        painter->fillRect(part, graphicsScene->backgroundBrush());
    }
    painter->setWorldTransform(world);
}

void SnapshotCanvas::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    const bool veiled = hasAnnotationsOutsidePicture();
    if (veiled != outsideVeiled) {
        // The veil lies over the whole outside, also where nothing changed.
        outsideVeiled = veiled;
        viewport()->update();
    }
    if (!veiled) {
        return;
    }
    const QRectF picture = graphicsScene->sceneRect();
    const QRegion outside = QRegion(rect.toAlignedRect()) - QRegion(picture.toAlignedRect());
    for (const QRect &part : outside) {
        painter->fillRect(part, outsideVeil);
    }
}

bool SnapshotCanvas::hasAnnotationsOutsidePicture() const
{
    if (!graphicsScene) {
        return false;
    }
    const QRectF picture = graphicsScene->sceneRect();
    const QList<QGraphicsItem *> items = annotations.items();
    return std::any_of(items.cbegin(), items.cend(), [&picture](const QGraphicsItem *item) {
        return item->isVisible() && !picture.contains(extent(item, Handles::LeftOut));
    });
}

void SnapshotCanvas::scheduleViewAreaFit()
{
    if (viewAreaFitScheduled) {
        return;
    }
    viewAreaFitScheduled = true;
    QMetaObject::invokeMethod(this, &SnapshotCanvas::fitViewArea, Qt::QueuedConnection);
}

void SnapshotCanvas::fitViewArea()
{
    viewAreaFitScheduled = false;
    // Under a gesture the area stays: the items follow the pointer in the
    // view, which would move under it. The release fits it again.
    if (!graphicsScene || mousePressed || graphicsScene->mouseGrabberItem()) {
        return;
    }
    const QRectF picture = graphicsScene->sceneRect();
    QRectF area = picture;
    const QList<QGraphicsItem *> items = annotations.items();
    for (const QGraphicsItem *item : items) {
        if (item->isVisible()) {
            area |= extent(item);
        }
    }
    if (area.left() < picture.left()) {
        area.setLeft(area.left() - outsideMargin);
    }
    if (area.top() < picture.top()) {
        area.setTop(area.top() - outsideMargin);
    }
    if (area.right() > picture.right()) {
        area.setRight(area.right() + outsideMargin);
    }
    if (area.bottom() > picture.bottom()) {
        area.setBottom(area.bottom() + outsideMargin);
    }
    // Whole pixels, so that the picture stays on the screen's pixels.
    area = QRectF(area.toAlignedRect()) | picture;
    if (area == sceneRect()) {
        return;
    }
    const bool grew = !sceneRect().contains(area);
    setSceneRect(area);
    adjustMaximumSize();
    updateGeometry();
    Q_EMIT viewAreaChanged();
    if (!grew) {
        return;
    }
    // Show what has just gone beyond the picture: the text being typed, or the selection.
    QRectF changed;
    if (QGraphicsItem *focus = graphicsScene->focusItem()) {
        changed = extent(focus->topLevelItem());
    } else {
        const QList<QGraphicsItem *> selected = graphicsScene->selectedItems();
        for (const QGraphicsItem *item : selected) {
            changed |= extent(item);
        }
    }
    if (!changed.isEmpty()) {
        ensureVisible(changed, outsideMargin, outsideMargin);
    }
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

QSize SnapshotCanvas::sizeHint() const
{
    if (!scene()) {
        return QGraphicsView::sizeHint();
    }
    return canvasMaximumSize(sceneRect(), frameWidth(), minimumSize(), 0, false, false);
}

QImage SnapshotCanvas::originalPicture() const
{
    return picture;
}

QList<QGraphicsItem *> SnapshotCanvas::stackingOrder() const
{
    return annotations.items();
}

QUndoStack *SnapshotCanvas::undoStack() const
{
    return history;
}

QAction *SnapshotCanvas::undoAction() const
{
    return undoEntry;
}

QAction *SnapshotCanvas::redoAction() const
{
    return redoEntry;
}

bool SnapshotCanvas::hasUnrecordedEdit() const
{
    return textSession.isTracking() && textSession.hasChanges();
}

void SnapshotCanvas::undo()
{
    // Typing not yet recorded is the latest edit.
    mouseGesture.cancel();
    if (textSession.isTracking() && textSession.hasChanges()) {
        record(textSession.finish(this, i18n("Edit text")));
    }
    history->undo();
}

void SnapshotCanvas::redo()
{
    mouseGesture.cancel();
    if (textSession.isTracking() && textSession.hasChanges()) {
        // New typing replaces what could have been redone.
        record(textSession.finish(this, i18n("Edit text")));
    }
    history->redo();
}

void SnapshotCanvas::record(QUndoCommand *command)
{
    if (!command) {
        return;
    }
    if (restoring) {
        delete command;
        return;
    }
    history->push(command);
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
    ++selectionChanges;
    // The handles of the selection may stand beyond the picture.
    scheduleViewAreaFit();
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
    const QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
    ItemChangeTracker change;
    change.begin(this, items);
    toolkit->updateItemsPropertyValue(items, name.toLocal8Bit().constData(), value);
    // The values of one slider drag undo together.
    const int gesture = toolkit->propertyChangeGesture(name);
    const QString mergeKey = gesture ? QStringLiteral("property %1 %2").arg(name).arg(gesture) : QString();
    record(change.finish(this, i18n("Change %1", name), mergeKey));
}

void SnapshotCanvas::addItemToScene(VistrelGraphicsItem *item)
{
    if (!item || !graphicsScene) {
        return;
    }
    tryToConnectTextItem(item);
    // Blocks are made of the captured picture, whatever lies on it.
    if (auto pixelate = qobject_cast<PixelateGraphicsItem *>(item)) {
        pixelate->setPicture(picture);
    }
    annotations.push(item);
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
    connect(textItem, &BoxTextGraphicsItem::itemDeselected, this, [this, textItem] {
        beginTextEdit(textItem);
    });
    connect(textItem, &BoxTextGraphicsItem::editingFinished, this, [this, textItem] {
        endTextEdit(textItem);
    });
    // Typing grows the box, maybe beyond the picture.
    connect(textItem->textItem()->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &SnapshotCanvas::scheduleViewAreaFit);
}

void SnapshotCanvas::beginTextEdit(BoxTextGraphicsItem *textBox)
{
    // The window coming back to the front gives the focus back to the same text.
    if (textSession.isTracking(textBox)) {
        return;
    }
    if (textSession.isTracking()) {
        record(textSession.finish(this, i18n("Edit text")));
    }
    textSession.begin(this, {textBox});
}

void SnapshotCanvas::endTextEdit(BoxTextGraphicsItem *textBox)
{
    if (!textSession.isTracking(textBox)) {
        return;
    }
    if (restoring) {
        textSession.cancel();
        return;
    }
    record(textSession.finish(this, i18n("Edit text")));
}

void SnapshotCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!toolkit || !pixmapItem || itemAt(event->pos()) != pixmapItem) {
        QGraphicsView::mousePressEvent(event);
        // A drag moves the selected items; a handle reshapes its item, selected or not.
        if (!mouseGesture.isTracking() && graphicsScene) {
            QList<VistrelGraphicsItem *> items = selectedAnnotationItems();
            if (QGraphicsItem *grabber = graphicsScene->mouseGrabberItem()) {
                if (auto annotation = qobject_cast<VistrelGraphicsItem *>(grabber->topLevelItem()->toGraphicsObject())) {
                    items.append(annotation);
                }
            }
            mouseGesture.begin(this, items);
        }
        return;
    }

    // A press on the bare image. It ends the typing in a text box, which the
    // scene gives the focus back to whenever the canvas regains it.
    graphicsScene->setFocusItem(nullptr, Qt::MouseFocusReason);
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
    VistrelGraphicsItem *created = creatingItem;
    mousePressed = false;
    creatingItem = nullptr;
    startPoint = QPointF(0, 0);
    const bool reshaping = graphicsScene && dynamic_cast<HandleGraphicsItem *>(graphicsScene->mouseGrabberItem());
    QGraphicsView::mouseReleaseEvent(event);

    if (created) {
        record(new AddItemsCommand(this, {created}, selectedAnnotationItems(), i18n("Draw")));
        // A new text box takes the focus while it is still being dragged out.
        if (textSession.isTracking(created)) {
            textSession.begin(this, {created});
        }
    }
    if (mouseGesture.isTracking() && event->buttons() == Qt::NoButton) {
        record(mouseGesture.finish(this, reshaping ? i18n("Reshape") : i18n("Move")));
    }
    scheduleViewAreaFit();
}

void SnapshotCanvas::focusInEvent(QFocusEvent *event)
{
    // The focus tabbing in (also when the current tool's button is disabled
    // under it) would make the scene start typing in the first text box.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent other(event->type(), Qt::OtherFocusReason);
        QGraphicsView::focusInEvent(&other);
        return;
    }
    QGraphicsView::focusInEvent(event);
}

void SnapshotCanvas::resizeEvent(QResizeEvent *event)
{
    adjustMaximumSize();
    QGraphicsView::resizeEvent(event);
}

void SnapshotCanvas::moveSelectedItemOnTop()
{
    editing.restackSelected(AnnotationStack::End::Top);
}

void SnapshotCanvas::moveSelectedItemOnBottom()
{
    editing.restackSelected(AnnotationStack::End::Bottom);
}

void SnapshotCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    QGraphicsItem *hit = itemAt(event->pos());
    if (!hit || hit == pixmapItem) {
        return;
    }
    QGraphicsItem *item = hit->topLevelItem();
    // The press that opened the menu drags nothing.
    mouseGesture.cancel();
    graphicsScene->clearSelection();
    item->setSelected(true);

    const QList<QAction *> actions = contextMenu->actions();
    actions.at(0)->setEnabled(!annotations.isAt(item, AnnotationStack::End::Top));
    actions.at(1)->setEnabled(!annotations.isAt(item, AnnotationStack::End::Bottom));
    contextMenu->exec(event->globalPos());
}

void SnapshotCanvas::copy()
{
    editing.copy();
}

void SnapshotCanvas::paste()
{
    // Without a scene the copies would have nowhere to go.
    if (graphicsScene) {
        editing.paste();
    }
}

void SnapshotCanvas::removeSelectedItems()
{
    editing.removeSelected();
}

void SnapshotCanvas::moveSelectedItemsBy(int dx, int dy)
{
    // Steps on one selection undo together.
    editing.moveSelectedBy(dx, dy, QStringLiteral("keys %1").arg(selectionChanges));
}

QList<VistrelGraphicsItem *> SnapshotCanvas::annotationOrder() const
{
    return annotations.order();
}

void SnapshotCanvas::setAnnotationOrder(const QList<VistrelGraphicsItem *> &order)
{
    annotations.setOrder(order);
}

void SnapshotCanvas::insertAnnotation(VistrelGraphicsItem *item, int stackIndex)
{
    if (!graphicsScene) {
        return;
    }
    const QScopedValueRollback<bool> guard(restoring, true);
    annotations.insert(item, stackIndex);
    graphicsScene->addItem(item);
}

void SnapshotCanvas::takeAnnotation(VistrelGraphicsItem *item)
{
    const QScopedValueRollback<bool> guard(restoring, true);
    annotations.remove(item);
    if (creatingItem == item) {
        creatingItem = nullptr;
    }
    if (item->scene()) {
        item->scene()->removeItem(item);
    }
}

void SnapshotCanvas::applyState(VistrelGraphicsItem *item, const ItemState &state)
{
    const QScopedValueRollback<bool> guard(restoring, true);
    state.applyTo(item);
}

QList<VistrelGraphicsItem *> SnapshotCanvas::selectedAnnotations() const
{
    return selectedAnnotationItems();
}

void SnapshotCanvas::selectAnnotations(const QList<VistrelGraphicsItem *> &items)
{
    if (!graphicsScene) {
        return;
    }
    const QScopedValueRollback<bool> guard(restoring, true);
    graphicsScene->clearSelection();
    for (VistrelGraphicsItem *item : items) {
        item->setSelected(true);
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

void SnapshotCanvas::endInteraction()
{
    deselectItems();
    if (scene()) {
        // No text cursor in the file.
        scene()->clearFocus();
    }
}

QPixmap SnapshotCanvas::finalPixmap()
{
    endInteraction();
    return SceneFlattening(graphicsScene).picture();
}

QPixmap SnapshotCanvas::finalPixmapKeepingSelection()
{
    return SceneFlattening(graphicsScene).pictureKeepingSelection();
}

std::unique_ptr<BandedFlattening> SnapshotCanvas::startFlattening()
{
    return SceneFlattening(graphicsScene).startBands();
}

bool SnapshotCanvas::paintBand(BandedFlattening *flattening, int rows)
{
    return SceneFlattening(graphicsScene).paintBand(flattening, rows);
}

CanvasContent SnapshotCanvas::content() const
{
    return CanvasContent::of(graphicsScene, pixmapItem ? pixmapItem->pixmap() : QPixmap());
}
