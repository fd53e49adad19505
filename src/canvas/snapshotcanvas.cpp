// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotcanvas.h"

#include "additemscommand.h"
#include "bandedflattening.h"
#include "boxtextgraphicsitem.h"
#include "cacheddropshadoweffect.h"
#include "canvasmaximumsize.h"
#include "changeitemscommand.h"
#include "cropcommand.h"
#include "cropgraphicsitem.h"
#include "graphicsitemfactory.h"
#include "handlegraphicsitem.h"
#include "pictureitem.h"
#include "pictureshadow.h"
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
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QUndoStack>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int arrowKeyStep = 2;
constexpr QColor backgroundColor(180, 180, 180, 255);
// Over what lies outside the picture: it is not saved.
constexpr QColor outsideVeil(180, 180, 180, 160);
// Room beyond an annotation outside the picture, to grab its handles.
constexpr int outsideMargin = 10;
// The picture's shadow while zoomed: how far it reaches, in logical pixels, and its colour.
constexpr int pictureShadowReach = 20;
constexpr QColor pictureShadowColor(63, 63, 63, 220);
// A wheel's notch, in eighths of a degree.
constexpr int wheelNotch = 120;
// Over what a crop cuts away.
constexpr QColor cropVeil(0, 0, 0, 120);
// Above every annotation.
constexpr qreal cropFrameHeight = 1e9;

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
    connect(toolkit, &VistrelGraphicsToolkit::itemSelected, this, &SnapshotCanvas::leaveCropUnlessCurrent);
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
    if (crop) {
        crop = nullptr;
        Q_EMIT cropFrameChanged(false);
    }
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
    shownPicture = shown.toImage();
    pixmapItem = new PictureItem(shown);
    auto shadow = new CachedDropShadowEffect;
    shadow->setColor(pictureShadowColor);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(pictureShadowReach);
    shadow->setOpaqueSource(pixmapItem);
    pixmapItem->setGraphicsEffect(shadow);
    graphicsScene->addItem(pixmapItem);

    graphicsScene->setSceneRect(0, 0, pixmap.width(), pixmap.height());
    setScene(graphicsScene);
    setSceneRect(graphicsScene->sceneRect());
    outsideVeiled = false;
    zoom.setLevel(1);
    wheelAngle = 0;
    applyZoom();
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
        // Zoomed, the picture's effect is off: its shadow lies on the background.
        if (pixmapItem && pixmapItem->graphicsEffect() && !pixmapItem->graphicsEffect()->isEnabled()) {
            const QRect picture = WholePixels::toPixels(*painter).mapRect(pixmapItem->sceneBoundingRect()).toRect();
            const int reach = qRound(pictureShadowReach * devicePixelRatioF());
            if (!pictureShadow || pictureShadowRadius != reach) {
                pictureShadow = std::make_unique<PictureShadow>(pictureShadowColor, reach);
                pictureShadowRadius = reach;
            }
            const WholePixels::DevicePainting devicePixels(*painter);
            pictureShadow->paint(*painter, picture);
        }
        return;
    }
    const WholePixels::DevicePainting devicePixels(*painter);
    for (const QRect &part : QRegion(exposed) - QRegion(covered)) {
        painter->fillRect(part, graphicsScene->backgroundBrush());
    }
}

void SnapshotCanvas::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (crop) {
        // What the crop would cut away; on the screen only, as a foreground is.
        // One fill: the parts of several would blend twice where they meet between pixels.
        QPainterPath cut;
        cut.setFillRule(Qt::OddEvenFill);
        cut.addRect(graphicsScene->sceneRect());
        cut.addRect(crop->mapRectToScene(crop->rect()) & graphicsScene->sceneRect());
        painter->fillPath(cut, cropVeil);
    }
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
    if (zoom.fitsWindow()) {
        applyZoom();
    }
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
    setMaximumSize(canvasMaximumSize(shownArea(),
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
    return canvasMaximumSize(shownArea(), frameWidth(), minimumSize(), 0, false, false);
}

QRectF SnapshotCanvas::shownArea() const
{
    const double scale = zoom.fitsWindow() ? 1 / devicePixelRatioF() : viewScale();
    // Whole pixels: a fraction more would bring the scroll bars.
    return QRectF(0, 0, std::ceil(sceneRect().width() * scale - 1e-6), std::ceil(sceneRect().height() * scale - 1e-6));
}

double SnapshotCanvas::viewScale() const
{
    return zoom.level() / devicePixelRatioF();
}

double SnapshotCanvas::zoomLevel() const
{
    return zoom.level();
}

bool SnapshotCanvas::zoomFitsWindow() const
{
    return zoom.fitsWindow();
}

void SnapshotCanvas::zoomIn()
{
    zoom.zoomIn();
    applyZoom();
}

void SnapshotCanvas::zoomOut()
{
    zoom.zoomOut();
    applyZoom();
}

void SnapshotCanvas::zoomToActualSize()
{
    setZoomLevel(1);
}

void SnapshotCanvas::zoomToFitWindow()
{
    zoom.fitToWindow();
    applyZoom();
}

void SnapshotCanvas::setZoomLevel(double level)
{
    zoom.setLevel(level);
    applyZoom();
}

void SnapshotCanvas::applyZoom(const std::optional<QPoint> &anchor)
{
    if (!graphicsScene || applyingZoom) {
        return;
    }
    const QScopedValueRollback<bool> guard(applyingZoom, true);
    const double before = transform().m11();
    // Fitted, the whole area shows: scroll bars would only take room from it.
    const Qt::ScrollBarPolicy bars = zoom.fitsWindow() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    if (horizontalScrollBarPolicy() != bars || verticalScrollBarPolicy() != bars) {
        setHorizontalScrollBarPolicy(bars);
        setVerticalScrollBarPolicy(bars);
    }
    if (zoom.fitsWindow()) {
        zoom.setRoom(sceneRect().size(), QSizeF(contentsRect().size()) * devicePixelRatioF());
    }
    const double scale = viewScale();
    if (scale != before) {
        const QPoint at = anchor.value_or(viewport()->rect().center());
        const QPointF held = mapToScene(at);
        const ViewportAnchor anchoring = transformationAnchor();
        setTransformationAnchor(NoAnchor);
        setTransform(QTransform::fromScale(scale, scale));
        setTransformationAnchor(anchoring);
        const QPoint now = mapFromScene(held);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + now.x() - at.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + now.y() - at.y());
        const QList<VistrelGraphicsItem *> items = annotations.order();
        for (VistrelGraphicsItem *item : items) {
            fitHandles(item);
        }
    }
    adjustMaximumSize();
    updateGeometry();
    choosePictureShadow();
    if (scale != before) {
        Q_EMIT zoomChanged();
    }
}

void SnapshotCanvas::fitHandles(VistrelGraphicsItem *item) const
{
    const double handleScale = 1 / viewScale();
    const QList<HandleGraphicsItem *> handles = item->handles();
    for (HandleGraphicsItem *handle : handles) {
        if (handle->scale() != handleScale) {
            handle->setScale(handleScale);
        }
    }
}

void SnapshotCanvas::wheelEvent(QWheelEvent *event)
{
    if (!graphicsScene || !(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    event->accept();
    wheelAngle += event->angleDelta().y();
    bool stepped = false;
    for (; wheelAngle >= wheelNotch; wheelAngle -= wheelNotch) {
        zoom.zoomIn();
        stepped = true;
    }
    for (; wheelAngle <= -wheelNotch; wheelAngle += wheelNotch) {
        zoom.zoomOut();
        stepped = true;
    }
    if (stepped) {
        applyZoom(event->position().toPoint());
    }
}

void SnapshotCanvas::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // A screen of another device pixel ratio shows the picture at the same level.
    QWindow *shownIn = window()->windowHandle();
    if (shownIn && shownIn != screenWatched) {
        screenWatched = shownIn;
        connect(shownIn, &QWindow::screenChanged, this, [this] {
            applyZoom();
        });
    }
    applyZoom();
}

QImage SnapshotCanvas::originalPicture() const
{
    return shownPicture;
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
    leaveCropUnlessCurrent();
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
        pixelate->setPicture(shownPicture);
    }
    annotations.push(item);
    graphicsScene->addItem(item);
    fitHandles(item);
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
                auto annotation = qobject_cast<VistrelGraphicsItem *>(grabber->topLevelItem()->toGraphicsObject());
                // The crop frame's moves are not edits.
                if (annotation && isAnnotation(annotation)) {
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
            shapeCreatedItem(mapToScene(event->pos()), QPointF(0, 0), event->modifiers());
            placeCreatedItem(creatingItem);
        }
        return;
    }
    mousePressed = true;
    startPoint = mapToScene(event->pos());
}

void SnapshotCanvas::shapeCreatedItem(const QPointF &first, const QPointF &second, Qt::KeyboardModifiers modifiers)
{
    creatingItem->setConstrained(modifiers & Qt::ShiftModifier);
    creatingItem->createShape(first, second);
}

void SnapshotCanvas::placeCreatedItem(VistrelGraphicsItem *item)
{
    auto frame = qobject_cast<CropGraphicsItem *>(item);
    if (!frame) {
        addItemToScene(item);
        return;
    }
    // One frame at a time, above the annotations, and none of them.
    const bool hadFrame = crop;
    delete crop;
    crop = frame;
    crop->setZValue(cropFrameHeight);
    graphicsScene->addItem(crop);
    fitHandles(crop);
    viewport()->update();
    if (!hadFrame) {
        Q_EMIT cropFrameChanged(true);
    }
}

void SnapshotCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!toolkit || !mousePressed) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF point = mapToScene(event->pos());
    if (creatingItem) {
        shapeCreatedItem(startPoint, point, event->modifiers());
        if (creatingItem == crop) {
            viewport()->update();
        }
        return;
    }
    if (toolkit->itemCreationPolicy() == GraphicsItemFactory::CreateOnDrag) {
        creatingItem = toolkit->createItem();
        if (creatingItem) {
            shapeCreatedItem(startPoint, point, event->modifiers());
            placeCreatedItem(creatingItem);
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
        created->setConstrained(false);
    }
    if (created && created != crop) {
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
    if (zoom.fitsWindow()) {
        applyZoom();
    } else {
        choosePictureShadow();
    }
}

void SnapshotCanvas::choosePictureShadow()
{
    QGraphicsEffect *shadow = pixmapItem ? pixmapItem->graphicsEffect() : nullptr;
    if (!shadow) {
        return;
    }
    // Shown whole at its own pixels the picture casts its shadow through its
    // effect, which is exact there. Zoomed, or scrolled, where the effect
    // would blur all of the picture again at every step, the background
    // carries a lighter one.
    const QRect shown = mapFromScene(pixmapItem->sceneBoundingRect()).boundingRect();
    const bool whole = viewport()->rect().contains(shown.adjusted(1, 1, -1, -1));
    shadow->setEnabled(std::abs(zoom.level() - 1) < 1e-9 && whole);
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
    fitHandles(item);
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

    if (crop) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            applyCrop();
            event->accept();
            return;
        case Qt::Key_Escape:
            leaveCrop();
            event->accept();
            return;
        default:
            break;
        }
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

bool SnapshotCanvas::isAnnotation(const QGraphicsItem *item) const
{
    const QList<QGraphicsItem *> items = annotations.items();
    return items.contains(const_cast<QGraphicsItem *>(item));
}

CropGraphicsItem *SnapshotCanvas::cropFrame() const
{
    return crop;
}

void SnapshotCanvas::leaveCropUnlessCurrent()
{
    if (crop && (!toolkit || toolkit->currentTool() != DrawingTool::Crop)) {
        leaveCrop();
    }
}

void SnapshotCanvas::leaveCrop()
{
    if (!crop) {
        return;
    }
    if (creatingItem == crop) {
        creatingItem = nullptr;
    }
    delete crop;
    crop = nullptr;
    viewport()->update();
    Q_EMIT cropFrameChanged(false);
}

void SnapshotCanvas::applyCrop()
{
    if (!crop || !graphicsScene) {
        return;
    }
    const QRect kept = crop->croppedPixels(graphicsScene->sceneRect());
    leaveCrop();
    if (kept.isEmpty() || QRectF(kept) == graphicsScene->sceneRect()) {
        return;
    }
    // Typing not yet recorded comes before the crop.
    if (textSession.isTracking() && textSession.hasChanges()) {
        record(textSession.finish(this, i18n("Edit text")));
    }
    record(new CropCommand(this, kept, selectedAnnotationItems(), i18n("Crop")));
}

QPixmap SnapshotCanvas::picture() const
{
    return pixmapItem ? pixmapItem->pixmap() : QPixmap();
}

void SnapshotCanvas::replacePicture(const QPixmap &picture, const QPointF &shift)
{
    if (!graphicsScene || !pixmapItem) {
        return;
    }
    const QScopedValueRollback<bool> guard(restoring, true);
    leaveCrop();
    pixmapItem->setPixmap(picture);
    shownPicture = picture.toImage();
    const QList<VistrelGraphicsItem *> items = annotations.order();
    for (VistrelGraphicsItem *item : items) {
        item->moveBy(shift.x(), shift.y());
        // Its blocks stay those of the picture it was drawn on.
        if (auto pixelate = qobject_cast<PixelateGraphicsItem *>(item)) {
            pixelate->setPicture(pixelate->picture(), pixelate->pictureOrigin() + shift);
        }
    }
    graphicsScene->setSceneRect(0, 0, picture.width(), picture.height());
    setSceneRect(graphicsScene->sceneRect());
    if (zoom.fitsWindow()) {
        applyZoom();
    }
    adjustMaximumSize();
    updateGeometry();
    Q_EMIT viewAreaChanged();
    // Annotations may now lie beyond the picture.
    scheduleViewAreaFit();
}
