// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "annotationediting.h"
#include "annotationstack.h"
#include "annotationstore.h"
#include "canvascontent.h"
#include "itemchangetracker.h"
#include "vistrelgraphicstoolkit.h"

#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>

#include <memory>

class BandedFlattening;
class BoxTextGraphicsItem;
class QAction;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QMenu;
class QPixmap;
class QUndoCommand;
class QUndoStack;
class VistrelGraphicsItem;

// Shows the image with its annotation items, creates new items from mouse
// gestures on the bare image and edits the selected items. Every change of
// the annotations is recorded as one command of its undo stack.
//
// The view's area covers the picture and whatever part of an annotation lies
// beyond it, so that such a part can be seen and its handles reached; it is
// shown veiled, as it is not in the final picture, which is the picture's
// rectangle (the scene's).
class SnapshotCanvas : public QGraphicsView, private AnnotationStore
{
    Q_OBJECT
public:
    explicit SnapshotCanvas(QWidget *parent = nullptr);
    ~SnapshotCanvas() override;

    void setToolkit(VistrelGraphicsToolkit *toolkit);
    void setPixmap(const QPixmap &pixmap);
    void adjustMaximumSize();
    // The whole picture with the frame, without scroll bars, however large.
    QSize sizeHint() const override;

    // The annotation items from the bottom of the stack to the top.
    QList<QGraphicsItem *> stackingOrder() const;
    // The picture as it was given, over the canvas's background where it is
    // transparent, without the annotations; in scene coordinates.
    QImage originalPicture() const;

    // The picture with its annotations flattened in, at the scene's size,
    // without selection handles or a text cursor (it deselects the items).
    QPixmap finalPixmap();
    // The same picture made without changing the selection, for making it
    // ahead; null while a text has the keyboard, as its cursor would show.
    QPixmap finalPixmapKeepingSelection();
    // The same picture to be painted a band at a time with paintBand(), for
    // making it ahead without holding up the editor; null while a text has
    // the keyboard, or when the scene is only flattened in one piece.
    std::unique_ptr<BandedFlattening> startFlattening();
    // Paints the next band of @p flattening, @p rows high at most, without
    // changing the selection; false while a text has the keyboard or when the
    // flattening's scene is gone.
    bool paintBand(BandedFlattening *flattening, int rows);
    // Deselects the items and takes the keyboard from the texts, as finalPixmap() does first.
    void endInteraction();
    // What the final picture is made of now.
    CanvasContent content() const;
    // The edits of the current image; a new image starts an empty one.
    QUndoStack *undoStack() const;
    // Undo and Redo with the standard shortcuts, enabled while there is something to undo or redo.
    QAction *undoAction() const;
    QAction *redoAction() const;
    // Whether the text of a text box being edited differs from what it was
    // when the editing began; it becomes a command when the editing ends.
    bool hasUnrecordedEdit() const;

Q_SIGNALS:
    // The view's area changed: its size hint and maximum size follow it.
    void viewAreaChanged();

public Q_SLOTS:
    void deselectItems();
    void slotSelectionChanged();
    void slotDisableKeyboardEventsCapture();
    void updateItemProperty(const QString &name, const QVariant &value);
    void copy();
    void paste();
    void moveSelectedItemOnTop();
    void moveSelectedItemOnBottom();
    void undo();
    void redo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

    void addItemToScene(VistrelGraphicsItem *item);
    void tryToConnectTextItem(VistrelGraphicsItem *item);
    void removeSelectedItems();
    void moveSelectedItemsBy(int dx, int dy);

private:
    QList<VistrelGraphicsItem *> selectedAnnotationItems() const;
    /// Takes the keyboard focus from a text that is being edited, for good.
    void endTextEditing();
    // Pushes an edit the canvas has already made; null is ignored.
    void record(QUndoCommand *command);
    void beginTextEdit(BoxTextGraphicsItem *textBox);
    // Fits the view's area to the picture and the annotations beyond it
    // once the event loop runs and no mouse gesture is under way.
    void scheduleViewAreaFit();
    void fitViewArea();
    // Whether a part of an annotation lies beyond the picture; its handles are not saved anyway.
    bool hasAnnotationsOutsidePicture() const;
    void endTextEdit(BoxTextGraphicsItem *textBox);

    QList<VistrelGraphicsItem *> annotationOrder() const override;
    void setAnnotationOrder(const QList<VistrelGraphicsItem *> &order) override;
    void insertAnnotation(VistrelGraphicsItem *item, int stackIndex) override;
    void takeAnnotation(VistrelGraphicsItem *item) override;
    void applyState(VistrelGraphicsItem *item, const ItemState &state) override;
    QList<VistrelGraphicsItem *> selectedAnnotations() const override;
    void selectAnnotations(const QList<VistrelGraphicsItem *> &items) override;

    QPointF startPoint;
    VistrelGraphicsItem *creatingItem = nullptr;
    QGraphicsScene *graphicsScene = nullptr;
    bool mousePressed = false;
    QGraphicsPixmapItem *pixmapItem = nullptr;
    // The image as it was given, read by the Pixelate items.
    QImage picture;
    bool captureKeyboardEvents = true;
    QPointer<VistrelGraphicsToolkit> toolkit;
    QMenu *contextMenu;
    AnnotationStack annotations;

    QUndoStack *history;
    QAction *undoEntry;
    QAction *redoEntry;
    // Copy, paste, delete, the arrow-key moves and the restacking.
    AnnotationEditing editing;
    // The items a mouse press may drag or reshape, until the release.
    ItemChangeTracker mouseGesture;
    // The text box whose text has the focus, from focus in to focus out.
    ItemChangeTracker textSession;
    // Set while undo commands change the canvas, which is not recorded again.
    bool restoring = false;
    // Counts selection changes; arrow-key moves merge only within one selection.
    int selectionChanges = 0;
    bool viewAreaFitScheduled = false;
    // Whether the last paint veiled the area outside the picture.
    bool outsideVeiled = false;
};
