// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "drawingtools.h"

#include "arrowgraphicsitem.h"
#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "colorpropertytooleditor.h"
#include "ellipsegraphicsitem.h"
#include "fontpropertytooleditor.h"
#include "numbereditem.h"
#include "numberpropertytooleditor.h"
#include "pixelategraphicsitem.h"
#include "scalepropertytooleditor.h"
#include "snapshotcanvas.h"
#include "vistrelgraphicstoolkit.h"

namespace
{
struct DrawingTool {
    QPushButton *button;
    QString (*registerTool)(VistrelGraphicsToolkit *toolkit, QPushButton *button);
};

template<typename T>
QString registerTool(VistrelGraphicsToolkit *toolkit, QPushButton *button)
{
    return toolkit->registerGraphicsItem<T>(button);
}
}

DrawingTools wireDrawingTools(const DrawingToolWidgets &widgets, QObject *owner)
{
    DrawingTools tools;
    tools.toolkit = new VistrelGraphicsToolkit(widgets.propertyToolbar, owner);

    // In the order of registration; the first is the current tool.
    const DrawingTool drawingTools[] = {
        {widgets.arrowBtn, &registerTool<ArrowGraphicsItem>},
        {widgets.boxBtn, &registerTool<BoxGraphicsItem>},
        {widgets.ellipseBtn, &registerTool<EllipseGraphicsItem>},
        {widgets.numberedBtn, &registerTool<NumberedItem>},
        {widgets.textBtn, &registerTool<BoxTextGraphicsItem>},
        {widgets.pixelateBtn, &registerTool<PixelateGraphicsItem>},
    };
    QString first;
    for (const DrawingTool &tool : drawingTools) {
        const QString className = tool.registerTool(tools.toolkit, tool.button);
        if (first.isEmpty()) {
            first = className;
        }
    }
    tools.toolkit->selectItem(first, false);

    tools.colorEditor = new ColorPropertyToolEditor(widgets.colorBtn, owner);
    tools.sizeEditor = new ScalePropertyToolEditor(widgets.widthSlider, owner);
    if (widgets.sizeValueLabel) {
        tools.sizeEditor->showValueIn(widgets.sizeValueLabel);
    }
    tools.fontEditor = new FontPropertyToolEditor(widgets.formatTextBtn, owner);
    tools.numberEditor = new NumberPropertyToolEditor(owner);
    tools.toolkit->bindPropertyTool(tools.colorEditor, QStringLiteral("color"));
    tools.toolkit->bindPropertyTool(tools.sizeEditor, QStringLiteral("size"));
    tools.toolkit->bindPropertyTool(tools.fontEditor, QStringLiteral("font"));
    tools.toolkit->bindPropertyTool(tools.numberEditor, QStringLiteral("number"));

    tools.toolkit->updateGraphicsItemButtonsCheckedState();
    tools.toolkit->updatePropertyToolbar(tools.toolkit->currentClassName());
    widgets.snapshotCanvas->setToolkit(tools.toolkit);
    return tools;
}
