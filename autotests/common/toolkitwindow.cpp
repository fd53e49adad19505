// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "toolkitwindow.h"

#include "drawingtools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QVBoxLayout>

// Builds a row of tool buttons, canvas and property tool bar, and drives drawing on it. The
// constructor creates the widgets as Qt children of the window, hands them to wireDrawingTools(),
// keeps the toolkit and editors it returns, and puts a white image on the canvas. After
// showAndActivate(), draw() picks a tool, sends pointer input at scene points and returns the new
// item.
ToolkitWindow::ToolkitWindow(const QSize &imageSize)
{
    auto layout = new QHBoxLayout(this);

    auto leftToolbar = new QWidget(this);
    auto leftLayout = new QVBoxLayout(leftToolbar);
    // The array holds the members' addresses, so the loop fills the member pointers themselves;
    // its order is that of the buttons from top to bottom.
    for (QPushButton **button : {&arrowBtn, &boxBtn, &ellipseBtn, &textBtn, &numberedBtn, &pixelateBtn}) {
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
    input = InputDriver::forScene(snapshotCanvas);

    propertyToolbar = new QWidget(this);
    auto toolbarLayout = new QVBoxLayout(propertyToolbar);
    colorBtn = new KColorButton(QColor(255, 0, 0), QColor(255, 0, 0), propertyToolbar);
    formatTextBtn = new QPushButton(propertyToolbar);
    sizeWidget = new QWidget(propertyToolbar);
    auto sizeLayout = new QVBoxLayout(sizeWidget);
    sizeValueLabel = new QLabel(sizeWidget);
    sizeValueLabel->setAlignment(Qt::AlignCenter);
    sizeLayout->addWidget(sizeValueLabel);
    widthSlider = new QSlider(Qt::Vertical, sizeWidget);
    // With 5 in the middle of 1 to 9 and a tick interval of 2, ticks fall on 1, 3, 5, 7 and 9.
    widthSlider->setRange(1, 9);
    widthSlider->setValue(5);
    widthSlider->setTickPosition(QSlider::TicksBothSides);
    widthSlider->setTickInterval(2);
    sizeLayout->addWidget(widthSlider, 0, Qt::AlignHCenter);
    toolbarLayout->addWidget(colorBtn);
    toolbarLayout->addWidget(formatTextBtn);
    toolbarLayout->addWidget(sizeWidget);
    layout->addWidget(propertyToolbar);

    DrawingToolWidgets widgets;
    widgets.arrowBtn = arrowBtn;
    widgets.boxBtn = boxBtn;
    widgets.ellipseBtn = ellipseBtn;
    widgets.numberedBtn = numberedBtn;
    widgets.textBtn = textBtn;
    widgets.pixelateBtn = pixelateBtn;
    widgets.propertyToolbar = propertyToolbar;
    widgets.colorBtn = colorBtn;
    widgets.widthSlider = widthSlider;
    widgets.sizeValueLabel = sizeValueLabel;
    widgets.formatTextBtn = formatTextBtn;
    widgets.snapshotCanvas = snapshotCanvas;
    // wireDrawingTools() takes the widgets from the struct, so the pointers must be set before
    // this call.
    const DrawingTools tools = wireDrawingTools(widgets, this);
    toolkit = tools.toolkit;
    colorEditor = tools.colorEditor;
    sizeEditor = tools.sizeEditor;
    fontEditor = tools.fontEditor;
    numberEditor = tools.numberEditor;

    QPixmap image(imageSize);
    image.fill(Qt::white);
    snapshotCanvas->setPixmap(image);
}

bool ToolkitWindow::showAndActivate()
{
    // Room for the whole image, so that one scene unit is one viewport pixel from its corner.
    resize(1500, 1000);
    show();
    activateWindow();
    return QTest::qWaitForWindowExposed(this) && QTest::qWaitForWindowActive(this);
}

NumberSelector *ToolkitWindow::numberSelector() const
{
    return static_cast<NumberSelector *>(numberEditor->widget());
}

QList<QWidget *> ToolkitWindow::toolbarWidgets() const
{
    QList<QWidget *> widgets;
    QLayout *layout = propertyToolbar->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Spacers and nested layouts have no widget and are left out; hidden widgets stay in.
        if (QWidget *widget = layout->itemAt(i)->widget()) {
            widgets.append(widget);
        }
    }
    return widgets;
}

QGraphicsScene *ToolkitWindow::scene() const
{
    return snapshotCanvas->scene();
}

QList<VistrelGraphicsItem *> ToolkitWindow::annotationItems() const
{
    QList<VistrelGraphicsItem *> items;
    const QList<QGraphicsItem *> all = scene()->items();
    for (QGraphicsItem *item : all) {
        // Plain items give a null object, and qobject_cast passes null through, so both they and
        // graphics objects of other classes drop out.
        if (auto annotation = qobject_cast<VistrelGraphicsItem *>(item->toGraphicsObject())) {
            items.append(annotation);
        }
    }
    return items;
}

VistrelGraphicsItem *ToolkitWindow::draw(QPushButton *tool, const QPointF &from, const QPointF &to)
{
    // A disabled button is passed over, and the input below then goes to the tool already in
    // force.
    if (tool->isEnabled()) {
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    const int before = snapshotCanvas->stackingOrder().size();
    // The numbered tool places its item with a click at the start point; the end point goes
    // unused.
    if (tool == numberedBtn) {
        input.click(from);
    } else {
        input.drag(from, to);
    }
    QCoreApplication::processEvents();
    const QList<QGraphicsItem *> order = snapshotCanvas->stackingOrder();
    // One new item is expected: 3 before and 4 after gives the last, while 3 or 5 after gives
    // null, as for a drag that draws nothing.
    if (order.size() != before + 1) {
        return nullptr;
    }
    return qobject_cast<VistrelGraphicsItem *>(order.last()->toGraphicsObject());
}
