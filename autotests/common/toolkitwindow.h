// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "arrowgraphicsitem.h"
#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "colorpropertytooleditor.h"
#include "ellipsegraphicsitem.h"
#include "fontpropertytooleditor.h"
#include "inputdriver.h"
#include "numbereditem.h"
#include "numberpropertytooleditor.h"
#include "numberselector.h"
#include "scalepropertytooleditor.h"
#include "snapshotcanvas.h"
#include "vistrelgraphicstoolkit.h"

#include <KColorButton>

#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidget>

// The editor window's tool buttons, property tool bar and canvas, put together
// and started the way the editor window does it, with input sent to the canvas
// at scene points.
class ToolkitWindow : public QWidget
{
public:
    explicit ToolkitWindow(const QSize &imageSize = QSize(800, 500));

    bool showAndActivate();

    NumberSelector *numberSelector() const;

    // The widgets of the property tool bar, top to bottom.
    QList<QWidget *> toolbarWidgets() const;

    QGraphicsScene *scene() const;

    // Annotation items of the scene (the background excluded), in no order.
    QList<VistrelGraphicsItem *> annotationItems() const;

    // Draws an item with the tool of the given button; press tools are clicked.
    VistrelGraphicsItem *draw(QPushButton *tool, const QPointF &from, const QPointF &to);

    QPushButton *arrowBtn = nullptr;
    QPushButton *boxBtn = nullptr;
    QPushButton *ellipseBtn = nullptr;
    QPushButton *textBtn = nullptr;
    QPushButton *numberedBtn = nullptr;
    QPushButton *pixelateBtn = nullptr;
    SnapshotCanvas *snapshotCanvas = nullptr;
    QWidget *propertyToolbar = nullptr;
    KColorButton *colorBtn = nullptr;
    QPushButton *formatTextBtn = nullptr;
    QWidget *sizeWidget = nullptr;
    QSlider *widthSlider = nullptr;
    QLabel *sizeValueLabel = nullptr;
    VistrelGraphicsToolkit *toolkit = nullptr;
    ColorPropertyToolEditor *colorEditor = nullptr;
    ScalePropertyToolEditor *sizeEditor = nullptr;
    FontPropertyToolEditor *fontEditor = nullptr;
    NumberPropertyToolEditor *numberEditor = nullptr;
    InputDriver input;
};
