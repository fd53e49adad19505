// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class ColorPropertyToolEditor;
class FontPropertyToolEditor;
class KColorButton;
class QLabel;
class NumberPropertyToolEditor;
class QObject;
class QPushButton;
class QSlider;
class QWidget;
class ScalePropertyToolEditor;
class SnapshotCanvas;
class VistrelGraphicsToolkit;

/// The widgets of the editor's drawing tools: a button per tool, the property
/// tool bar with its value widgets, and the canvas they draw on.
struct DrawingToolWidgets {
    QPushButton *arrowBtn = nullptr;
    QPushButton *boxBtn = nullptr;
    QPushButton *ellipseBtn = nullptr;
    QPushButton *numberedBtn = nullptr;
    QPushButton *textBtn = nullptr;
    QPushButton *pixelateBtn = nullptr;
    QPushButton *penBtn = nullptr;
    QPushButton *highlighterBtn = nullptr;
    QPushButton *lineBtn = nullptr;
    QPushButton *cropBtn = nullptr;
    QWidget *propertyToolbar = nullptr;
    KColorButton *colorBtn = nullptr;
    QSlider *widthSlider = nullptr;
    // Shows the slider's value; may be none.
    QLabel *sizeValueLabel = nullptr;
    QPushButton *formatTextBtn = nullptr;
    SnapshotCanvas *snapshotCanvas = nullptr;
};

/// The toolkit and the property editors wired to those widgets, all children of their owner.
struct DrawingTools {
    VistrelGraphicsToolkit *toolkit = nullptr;
    ColorPropertyToolEditor *colorEditor = nullptr;
    ScalePropertyToolEditor *sizeEditor = nullptr;
    FontPropertyToolEditor *fontEditor = nullptr;
    NumberPropertyToolEditor *numberEditor = nullptr;
};

/// Registers the drawing tools with their buttons (the first one current),
/// binds the property editors and hands the toolkit to the canvas.
DrawingTools wireDrawingTools(const DrawingToolWidgets &widgets, QObject *owner);
