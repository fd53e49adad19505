// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "drawingtools.h"

#include "arrowgraphicsitem.h"
#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "colorpropertytooleditor.h"
#include "cropgraphicsitem.h"
#include "ellipsegraphicsitem.h"
#include "fontpropertytooleditor.h"
#include "highlightergraphicsitem.h"
#include "linegraphicsitem.h"
#include "numbereditem.h"
#include "numberpropertytooleditor.h"
#include "pengraphicsitem.h"
#include "pixelategraphicsitem.h"
#include "scalepropertytooleditor.h"
#include "snapshotcanvas.h"
#include "vistrelgraphicstoolkit.h"

namespace
{
// Builds the editor's drawing toolkit and connects it to the given widgets. Each table row of this
// type joins a tool and its button to one instantiation of registerTool(), so a plain loop can
// register a different item class per row. After registration the first usable tool is selected
// and the property editors are created and bound; then the buttons and the property bar are
// refreshed and the canvas receives the toolkit. That order matters, as the refresh and the canvas
// rely on the steps before them.
struct ToolButton {
    DrawingTool tool;
    QPushButton *button;
    QString (*registerTool)(VistrelGraphicsToolkit *toolkit, DrawingTool tool, QPushButton *button);
};

// The item class appears only as the template argument and not in the signature, so the
// instantiations for all item classes share one function pointer type and fit into ToolButton.
template<typename T>
QString registerTool(VistrelGraphicsToolkit *toolkit, DrawingTool tool, QPushButton *button)
{
    return toolkit->registerGraphicsItem<T>(tool, button);
}
}

DrawingTools wireDrawingTools(const DrawingToolWidgets &widgets, QObject *owner)
{
    DrawingTools tools;
    tools.toolkit = new VistrelGraphicsToolkit(widgets.propertyToolbar, owner);

    // In the order of registration; the first is the current tool.
    const ToolButton drawingTools[] = {
        {DrawingTool::Arrow, widgets.arrowBtn, &registerTool<ArrowGraphicsItem>},
        {DrawingTool::Box, widgets.boxBtn, &registerTool<BoxGraphicsItem>},
        {DrawingTool::Ellipse, widgets.ellipseBtn, &registerTool<EllipseGraphicsItem>},
        {DrawingTool::Numbered, widgets.numberedBtn, &registerTool<NumberedItem>},
        {DrawingTool::Text, widgets.textBtn, &registerTool<BoxTextGraphicsItem>},
        {DrawingTool::Pixelate, widgets.pixelateBtn, &registerTool<PixelateGraphicsItem>},
        {DrawingTool::Pen, widgets.penBtn, &registerTool<PenGraphicsItem>},
        {DrawingTool::Highlighter, widgets.highlighterBtn, &registerTool<HighlighterGraphicsItem>},
        {DrawingTool::Line, widgets.lineBtn, &registerTool<LineGraphicsItem>},
        {DrawingTool::Crop, widgets.cropBtn, &registerTool<CropGraphicsItem>},
    };
    std::optional<DrawingTool> first;
    for (const ToolButton &entry : drawingTools) {
        // The registration call stands before the &&, so it runs for every row, also once a first
        // tool is found. A tool whose registration returns an empty string is passed over: if
        // Arrow did so and Box did not, Box would become the current tool.
        if (!entry.registerTool(tools.toolkit, entry.tool, entry.button).isEmpty() && !first) {
            first = entry.tool;
        }
    }
    // When no registration returned a name, no tool is selected here.
    if (first) {
        tools.toolkit->selectTool(*first, false);
    }

    tools.colorEditor = new ColorPropertyToolEditor(widgets.colorBtn, owner);
    tools.sizeEditor = new ScalePropertyToolEditor(widgets.widthSlider, owner);
    if (widgets.sizeValueLabel) {
        tools.sizeEditor->showValueIn(widgets.sizeValueLabel);
    }
    tools.fontEditor = new FontPropertyToolEditor(widgets.formatTextBtn, owner);
    tools.numberEditor = new NumberPropertyToolEditor(owner);
    // All four editors are bound before the property bar is updated below, so that the update
    // finds them in place.
    tools.toolkit->bindPropertyTool(tools.colorEditor, QStringLiteral("color"));
    tools.toolkit->bindPropertyTool(tools.sizeEditor, QStringLiteral("size"));
    tools.toolkit->bindPropertyTool(tools.fontEditor, QStringLiteral("font"));
    tools.toolkit->bindPropertyTool(tools.numberEditor, QStringLiteral("number"));

    // The first tool was selected before any editor was bound, so the checked buttons and the
    // property bar are brought in line with the current tool only now.
    tools.toolkit->updateGraphicsItemButtonsCheckedState();
    tools.toolkit->updatePropertyToolbar(tools.toolkit->currentClassName());
    // The canvas gets the toolkit last, when it is fully wired. Unlike the value label, the canvas
    // must not be null.
    widgets.snapshotCanvas->setToolkit(tools.toolkit);
    return tools;
}
