// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPointF>
#include <QPointer>

#include <list>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QMenu;
class QPixmap;
class VistrelGraphicsItem;

#include "vistrelgraphicstoolkit.h"

// Shows the image with its annotation items, creates new items from mouse
// gestures on the bare image and edits the selected items.
class SnapshotCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    explicit SnapshotCanvas(QWidget *parent = nullptr);
    ~SnapshotCanvas() override;

    void setToolkit(VistrelGraphicsToolkit *toolkit);
    void setPixmap(const QPixmap &pixmap);
    void adjustMaximumSize();

    // The annotation items from the bottom of the stack to the top.
    QList<QGraphicsItem *> stackingOrder() const;

public Q_SLOTS:
    void deselectItems();
    void slotSelectionChanged();
    void slotDisableKeyboardEventsCapture();
    void updateItemProperty(const QString &name, const QVariant &value);
    void copy();
    void paste();
    void moveSelectedItemOnTop();
    void moveSelectedItemOnBottom();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    void addItemToScene(VistrelGraphicsItem *item);
    void tryToConnectTextItem(VistrelGraphicsItem *item);
    void rebuildZIndexOrder();
    void removeSelectedItems();
    void moveSelectedItemsBy(int dx, int dy);

private:
    QList<VistrelGraphicsItem *> selectedAnnotationItems() const;
    /// Takes the keyboard focus from a text that is being edited, for good.
    void endTextEditing();

    QPointF startPoint;
    VistrelGraphicsItem *creatingItem = nullptr;
    QGraphicsScene *graphicsScene = nullptr;
    bool mousePressed = false;
    QGraphicsPixmapItem *pixmapItem = nullptr;
    QList<VistrelGraphicsItem *> copiedItems;
    bool captureKeyboardEvents = true;
    QPointer<VistrelGraphicsToolkit> toolkit;
    QMenu *contextMenu;
    // Element addresses stay valid while others are inserted or removed.
    std::list<QGraphicsItem *> zOrderList;
};
