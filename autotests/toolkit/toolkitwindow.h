// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "arrowgraphicsitem.h"
#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "colorpropertytooleditor.h"
#include "ellipsegraphicsitem.h"
#include "fontpropertytooleditor.h"
#include "numbereditem.h"
#include "numberpropertytooleditor.h"
#include "numberselector.h"
#include "scalepropertytooleditor.h"
#include "snapshotcanvas.h"
#include "vistrelgraphicstoolkit.h"

#include <KColorButton>

#include <QApplication>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

// The editor window's tool buttons, property tool bar and canvas, put together
// and started the way the editor window does it.
class ToolkitWindow : public QWidget
{
public:
    // Builds the window in an order that matters: first the widgets with their starting values,
    // then the toolkit with its tools, then the editors that read those values, and at the end the
    // bindings and the first update of the tool bar. The image size sets how much room the tests
    // have for drawing.
    explicit ToolkitWindow(const QSize &imageSize = QSize(800, 500))
    {
        auto layout = new QHBoxLayout(this);

        auto leftToolbar = new QWidget(this);
        auto leftLayout = new QVBoxLayout(leftToolbar);
        // The list holds the addresses of the members, so the loop fills in the five pointers
        // while it adds the buttons from top to bottom.
        for (QPushButton **button : {&arrowBtn, &boxBtn, &ellipseBtn, &textBtn, &numberedBtn}) {
            *button = new QPushButton(leftToolbar);
            (*button)->setCheckable(true);
            (*button)->setFlat(true);
            leftLayout->addWidget(*button);
        }
        leftLayout->addStretch();
        layout->addWidget(leftToolbar);

        snapshotCanvas = new SnapshotCanvas(this);
        snapshotCanvas->setMinimumSize(600, 150);
        snapshotCanvas->setFrameShape(QFrame::StyledPanel);
        snapshotCanvas->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        layout->addWidget(snapshotCanvas);

        propertyToolbar = new QWidget(this);
        auto toolbarLayout = new QVBoxLayout(propertyToolbar);
        // The second red is the button's default colour.
        colorBtn = new KColorButton(QColor(255, 0, 0), QColor(255, 0, 0), propertyToolbar);
        formatTextBtn = new QPushButton(propertyToolbar);
        // The slider sits in a widget of its own because the size editor hands out the slider's
        // parent as the widget to place in the tool bar.
        sizeWidget = new QWidget(propertyToolbar);
        auto sizeLayout = new QHBoxLayout(sizeWidget);
        widthSlider = new QSlider(Qt::Vertical, sizeWidget);
        // The range and the position are set before the size editor is made, which starts from
        // them.
        widthSlider->setRange(1, 9);
        widthSlider->setValue(5);
        widthSlider->setTickPosition(QSlider::TicksBothSides);
        widthSlider->setTickInterval(2);
        sizeLayout->addWidget(widthSlider);
        toolbarLayout->addWidget(colorBtn);
        toolbarLayout->addWidget(formatTextBtn);
        toolbarLayout->addWidget(sizeWidget);
        layout->addWidget(propertyToolbar);

        toolkit = new VistrelGraphicsToolkit(propertyToolbar, this);
        const QString arrow = toolkit->registerGraphicsItem<ArrowGraphicsItem>(arrowBtn);
        // Uses the class name that the registration returned. The arrow is the current tool from
        // here on, and the updates of buttons and tool bar below rely on that.
        toolkit->selectItem(arrow, false);
        toolkit->registerGraphicsItem<BoxGraphicsItem>(boxBtn);
        toolkit->registerGraphicsItem<EllipseGraphicsItem>(ellipseBtn);
        toolkit->registerGraphicsItem<NumberedItem>(numberedBtn);
        toolkit->registerGraphicsItem<BoxTextGraphicsItem>(textBtn);

        // Made after the colour button and the slider have their starting values, because the
        // editors read them on construction.
        colorEditor = new ColorPropertyToolEditor(colorBtn, this);
        sizeEditor = new ScalePropertyToolEditor(widthSlider, this);
        fontEditor = new FontPropertyToolEditor(formatTextBtn, this);
        // Gets no widget, as it creates its number selector itself.
        numberEditor = new NumberPropertyToolEditor(this);
        // The names are those of the item properties that the editors are to read and write.
        toolkit->bindPropertyTool(colorEditor, QStringLiteral("color"));
        toolkit->bindPropertyTool(sizeEditor, QStringLiteral("size"));
        toolkit->bindPropertyTool(fontEditor, QStringLiteral("font"));
        toolkit->bindPropertyTool(numberEditor, QStringLiteral("number"));

        toolkit->updateGraphicsItemButtonsCheckedState();
        // Runs after the bindings, so that the tool bar can keep the widgets the arrow needs and
        // drop the others.
        toolkit->updatePropertyToolbar(toolkit->currentClassName());
        snapshotCanvas->setToolkit(toolkit);

        QPixmap image(imageSize);
        // A new QPixmap has undefined contents, so it is filled before use.
        image.fill(Qt::white);
        snapshotCanvas->setPixmap(image);
    }

    // Returns false if the window is not exposed or not active in time. Tests that send keys or
    // clicks should check this first, since keyboard focus needs an active window.
    bool showAndActivate()
    {
        // Room for the whole image, so that one scene unit is one viewport pixel from its corner.
        resize(1500, 1000);
        show();
        activateWindow();
        return QTest::qWaitForWindowExposed(this) && QTest::qWaitForWindowActive(this);
    }

    NumberSelector *numberSelector() const
    {
        // The cast is unchecked and relies on the number editor's widget being a NumberSelector.
        return static_cast<NumberSelector *>(numberEditor->widget());
    }

    // The widgets of the property tool bar, top to bottom.
    QList<QWidget *> toolbarWidgets() const
    {
        QList<QWidget *> widgets;
        QLayout *layout = propertyToolbar->layout();
        for (int i = 0; i < layout->count(); ++i) {
            // Layout entries without a widget, such as a stretch, give null here and are left out.
            if (QWidget *widget = layout->itemAt(i)->widget()) {
                widgets.append(widget);
            }
        }
        return widgets;
    }

    QGraphicsScene *scene() const
    {
        return snapshotCanvas->scene();
    }

    // Annotation items of the scene (the background excluded), in no order.
    QList<VistrelGraphicsItem *> annotationItems() const
    {
        QList<VistrelGraphicsItem *> items;
        const QList<QGraphicsItem *> all = scene()->items();
        for (QGraphicsItem *item : all) {
            // toGraphicsObject() gives null for items that are not QGraphicsObjects, and
            // qobject_cast passes null on, so plain items are skipped without a separate check.
            if (auto annotation = qobject_cast<VistrelGraphicsItem *>(item->toGraphicsObject())) {
                items.append(annotation);
            }
        }
        return items;
    }

    // Mouse input at scene points, sent to the canvas's viewport.
    void press(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        // Added before the event is sent, because a press event lists its own button among those
        // held.
        buttons |= button;
        sendMouse(QEvent::MouseButtonPress, scenePos, button);
    }
    void move(const QPointF &scenePos)
    {
        // A move has no button of its own; the held ones come from buttons, and that makes it a
        // drag.
        sendMouse(QEvent::MouseMove, scenePos, Qt::NoButton);
    }
    void release(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        // Taken out before the event is sent: a release names its button but no longer lists it as
        // held.
        buttons &= ~button;
        sendMouse(QEvent::MouseButtonRelease, scenePos, button);
    }
    void click(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        press(scenePos, button);
        release(scenePos, button);
    }
    void drag(const QPointF &from, const QPointF &to)
    {
        press(from);
        // Goes by way of the middle, so the canvas sees a movement and not one jump: from (100,
        // 100) to (200, 160) it passes (150, 130).
        move((from + to) / 2);
        move(to);
        release(to);
    }
    void clickWithControl(const QPointF &scenePos)
    {
        modifiers = Qt::ControlModifier;
        click(scenePos);
        // Reset at once, or later clicks would carry Control too.
        modifiers = Qt::NoModifier;
    }

    // Draws an item with the tool of the given button; press tools are clicked.
    VistrelGraphicsItem *draw(QPushButton *tool, const QPointF &from, const QPointF &to)
    {
        // The current tool's button is disabled and cannot be clicked; the tool is already chosen
        // then.
        if (tool->isEnabled()) {
            QTest::mouseClick(tool, Qt::LeftButton);
        }
        const int before = snapshotCanvas->stackingOrder().size();
        // Numbered items are created on the press, so a click at from is enough and to is not
        // used.
        if (tool == numberedBtn) {
            click(from);
        } else {
            drag(from, to);
        }
        // Delivers what the new item has posted, such as the value-used events, before the caller
        // looks at the editors.
        QCoreApplication::processEvents();
        const QList<QGraphicsItem *> order = snapshotCanvas->stackingOrder();
        // Anything but exactly one new item counts as a failure and gives null, so callers should
        // check the result before using it.
        if (order.size() != before + 1) {
            return nullptr;
        }
        // The newest item is the last in the stacking order.
        return qobject_cast<VistrelGraphicsItem *>(order.last()->toGraphicsObject());
    }

    void key(Qt::Key key, Qt::KeyboardModifiers keyModifiers = Qt::NoModifier)
    {
        QTest::keyClick(snapshotCanvas, key, keyModifiers);
    }

    QPushButton *arrowBtn = nullptr;
    QPushButton *boxBtn = nullptr;
    QPushButton *ellipseBtn = nullptr;
    QPushButton *textBtn = nullptr;
    QPushButton *numberedBtn = nullptr;
    SnapshotCanvas *snapshotCanvas = nullptr;
    QWidget *propertyToolbar = nullptr;
    KColorButton *colorBtn = nullptr;
    QPushButton *formatTextBtn = nullptr;
    QWidget *sizeWidget = nullptr;
    QSlider *widthSlider = nullptr;
    VistrelGraphicsToolkit *toolkit = nullptr;
    ColorPropertyToolEditor *colorEditor = nullptr;
    ScalePropertyToolEditor *sizeEditor = nullptr;
    FontPropertyToolEditor *fontEditor = nullptr;
    NumberPropertyToolEditor *numberEditor = nullptr;

private:
    // Turns a scene point into viewport and screen positions and sends the event directly.
    // sendEvent() returns after the event has been handled, so the event can live on the stack and
    // its effects can be checked right away.
    void sendMouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button)
    {
        QWidget *viewport = snapshotCanvas->viewport();
        const QPoint pos = snapshotCanvas->mapFromScene(scenePos);
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    // The buttons held between events; press() and release() keep it up to date for the moves in
    // between.
    Qt::MouseButtons buttons = Qt::NoButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
