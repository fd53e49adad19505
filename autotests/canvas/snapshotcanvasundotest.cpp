// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "toolkitwindow.h"

#include "canvascontextmenu.h"
#include "handlegraphicsitem.h"
#include "scale.h"
#include "textgraphicsitem.h"

#include <QAbstractGraphicsShapeItem>
#include <QAction>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QMetaProperty>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleOptionSlider>
#include <QUndoStack>

#include <functional>

namespace
{
// Far from every item of the fixture, so that no handle shows its hover ring.
const QPointF restingPlace(790, 490);

// Three fixed decimals keep rounding noise out of the comparison: 100.0004 and 100 both read
// "100.000", while a shift of a hundredth still shows.
QString pointText(const QPointF &point)
{
    return QStringLiteral("(%1, %2)").arg(point.x(), 0, 'f', 3).arg(point.y(), 0, 'f', 3);
}

QString rectText(const QRectF &rect)
{
    return pointText(rect.topLeft()) + QLatin1Char(' ') + pointText(rect.bottomRight());
}

// QVariant::toString() gives an empty string for a type it can't convert, and two different values
// would then read the same. A property of such a type needs its own branch here, as Scale has, or
// its changes go unnoticed in describe().
QString valueText(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<Scale>()) {
        return QString::number(value.value<Scale>().value(), 'f', 4);
    }
    if (value.userType() == QMetaType::QFont) {
        return value.value<QFont>().toString();
    }
    return value.toString();
}

// The casts go by the type() of the item, so a shape with a type value of its own ends up as
// "other shape", as does a null pointer, and its geometry is then not compared.
QString shapeText(const QAbstractGraphicsShapeItem *shape)
{
    if (auto rect = qgraphicsitem_cast<const QGraphicsRectItem *>(shape)) {
        return QStringLiteral("rect ") + rectText(rect->rect());
    }
    if (auto ellipse = qgraphicsitem_cast<const QGraphicsEllipseItem *>(shape)) {
        return QStringLiteral("ellipse ") + rectText(ellipse->rect());
    }
    if (auto path = qgraphicsitem_cast<const QGraphicsPathItem *>(shape)) {
        // A path is told by its bounds and its number of elements, not point by point: two paths
        // that agree in both read the same here.
        return QStringLiteral("path ") + rectText(path->path().boundingRect()) + QStringLiteral(" elements %1").arg(path->path().elementCount());
    }
    return QStringLiteral("other shape");
}

// Everything the user can see or get back of the annotations, one field a line.
QStringList describe(const ToolkitWindow &window)
{
    QStringList lines;
    // The index in this list starts each line of an item, so a mere change of the stacking order
    // already changes the description, even with equal z values.
    const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
    for (int i = 0; i < order.size(); ++i) {
        // Each item in the stacking order has to be a VistrelGraphicsItem, since the result of the
        // cast is used without a check.
        auto item = qobject_cast<VistrelGraphicsItem *>(order.at(i)->toGraphicsObject());
        const QString prefix = QStringLiteral("%1 %2 ").arg(i).arg(QString::fromLatin1(item->metaObject()->className()));
        lines << prefix + QStringLiteral("z %1").arg(item->zValue());
        lines << prefix + QStringLiteral("position ") + pointText(item->pos());
        lines << prefix + QStringLiteral("rotation %1").arg(item->rotation(), 0, 'f', 3);
        lines << prefix + QStringLiteral("selected %1").arg(item->isSelected());
        lines << prefix + shapeText(item->shapeItem());
        lines << prefix + QStringLiteral("on the image ") + rectText(item->sceneBoundingRect());
        const QList<HandleGraphicsItem *> handles = item->handles();
        for (int h = 0; h < handles.size(); ++h) {
            // Handles are compared by their place in the scene, which catches a handle left behind
            // when an undo restores only the shape.
            lines << prefix + QStringLiteral("handle %1 at ").arg(h) + pointText(handles.at(h)->scenePos());
        }
        if (auto textBox = qobject_cast<BoxTextGraphicsItem *>(item)) {
            lines << prefix + QStringLiteral("text ") + textBox->textItem()->toPlainText();
            lines << prefix + QStringLiteral("text at ") + rectText(textBox->textItem()->sceneBoundingRect());
        }
        const QMetaObject *meta = item->metaObject();
        // Starting at the offset of VistrelGraphicsItem skips the properties it inherits and takes
        // in its own and those of its subclasses. A property added to an item class is thus
        // compared without a change here, provided valueText() can tell its values apart.
        for (int p = VistrelGraphicsItem::staticMetaObject.propertyOffset(); p < meta->propertyCount(); ++p) {
            lines << prefix + QString::fromLatin1(meta->property(p).name()) + QLatin1Char(' ') + valueText(meta->property(p).read(item));
        }
    }
    return lines;
}

// The canvas as the screen shows it.
QImage shown(const ToolkitWindow &window)
{
    QWidget *viewport = window.snapshotCanvas->viewport();
    // repaint() paints at once, where update() would only queue the painting and the grab could
    // still show the former state.
    viewport->repaint();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    // Window 0 stands for the whole desktop, so whatever covers the viewport, a popup for example,
    // gets into the picture too. RGB32 leaves the alpha channel out of the later comparison of
    // images.
    return viewport->screen()->grabWindow(0, origin.x(), origin.y(), viewport->width(), viewport->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// QSlider fills its own style option in a protected method, so the option is put together here
// from the public getters. The result is in the coordinates of the slider, as dragSlider() needs
// it for input on that widget.
QPoint sliderHandleCentre(QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // A vertical slider normally has its minimum at the bottom, which the style calls upside down;
    // a horizontal one is so only when its appearance is inverted. With the wrong flag the handle
    // would be looked for at the mirrored position.
    option.upsideDown = slider->orientation() == Qt::Vertical ? !slider->invertedAppearance() : slider->invertedAppearance();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// Drags the handle of a vertical slider up by some steps (down for negative ones), in several moves.
void dragSlider(QSlider *slider, int steps)
{
    // Whole pixels, rounded down: a height of 200 and a range of 0 to 20 give 10 pixels a step, so
    // 3 steps are a drag of 30 pixels. The maximum must be above the minimum, and the height in
    // pixels at least as large as the range, or the drag goes nowhere. The rounding adds up over
    // many steps, so keep their number small.
    const int pixelsPerStep = slider->height() / (slider->maximum() - slider->minimum());
    const QPoint from = sliderHandleCentre(slider);
    InputDriver input = InputDriver::forWidget(slider);
    // y grows downwards, so positive steps are subtracted to move the handle up.
    input.drag(from, from - QPoint(0, steps * pixelsPerStep), 8);
}

// A box, an ellipse over its right side, an arrow, a numbered circle, a text
// box holding "note" and a Pixelate area, none selected.
struct Fixture {
    // Returns false rather than failing by itself, so callers wrap it in QVERIFY, which stops the
    // test before it uses an item that is not there.
    bool setUp()
    {
        if (!window.showAndActivate()) {
            return false;
        }
        // A picture that a Pixelate item visibly changes.
        QImage picture(800, 500, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The colour changes from pixel to pixel but stays light: red runs from 192 to
                // 255, green from 176, blue from 208. Pixel (10, 5) gets 255 - 35 = 220, 255 - 35
                // = 220 and 255 - 50 % 48 = 253. On a single flat colour a pixelated area would
                // look like its surroundings, and the screen comparisons would see no edit.
                picture.setPixel(x, y, qRgb(255 - (x * 3 + y) % 64, 255 - (x + y * 5) % 80, 255 - (x * y) % 48));
            }
        }
        window.snapshotCanvas->setPixmap(QPixmap::fromImage(picture));
        // As the first press on the canvas does.
        window.snapshotCanvas->setFocus(Qt::MouseFocusReason);
        box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(250, 200));
        // Overlaps the box from x 220 to 250 and y 100 to 180, which the restacking rows need:
        // without an overlap the new order would not show on the screen.
        ellipse = window.draw(window.ellipseBtn, QPointF(220, 80), QPointF(340, 180));
        arrow = window.draw(window.arrowBtn, QPointF(500, 300), QPointF(650, 220));
        circle = window.draw(window.numberedBtn, QPointF(700, 120), QPointF());
        textBox = qobject_cast<BoxTextGraphicsItem *>(window.draw(window.textBtn, QPointF(100, 300), QPointF(260, 380)));
        QTest::keyClicks(window.snapshotCanvas, QStringLiteral("note"));
        pixelate = window.draw(window.pixelateBtn, QPointF(560, 330), QPointF(700, 460));
        // Selecting the box ends the typing; Escape then leaves nothing selected.
        window.input.click(QPointF(100, 150));
        window.input.key(Qt::Key_Escape);
        window.input.move(restingPlace);
        // The pointers are tested first, so a failed draw or cast ends the expression before
        // textBox is used. The rest makes sure that the typing reached the text box and is over,
        // since typing still open would mix with the first edit of a test.
        return box && ellipse && arrow && circle && textBox && pixelate && textBox->textItem()->toPlainText() == QLatin1String("note")
            && !textBox->textItem()->hasFocus() && window.scene()->selectedItems().isEmpty();
    }

    QUndoStack *stack() const
    {
        return window.snapshotCanvas->undoStack();
    }

    // Escape drops the former selection, a plain click selects the first point's item and Control
    // adds the others. An empty list just clears the selection. Selecting the same items again
    // therefore really passes through an empty selection, which
    // gesturesMergeOnlyWithinThemselves() relies on.
    void select(const QList<QPointF> &points)
    {
        window.input.key(Qt::Key_Escape);
        for (int i = 0; i < points.size(); ++i) {
            window.input.click(points.at(i), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }

    ToolkitWindow window;
    // Set by setUp() and never deleted by the fixture. After an item was deleted on the canvas its
    // pointer serves only for comparison.
    VistrelGraphicsItem *box = nullptr;
    VistrelGraphicsItem *ellipse = nullptr;
    VistrelGraphicsItem *arrow = nullptr;
    VistrelGraphicsItem *circle = nullptr;
    BoxTextGraphicsItem *textBox = nullptr;
    VistrelGraphicsItem *pixelate = nullptr;
};

using Step = std::function<void(Fixture &)>;

// These points depend on the places drawn in setUp() and must change with them. This one is the
// middle of the box's left edge: x 100, halfway between y 100 and 200.
const QPointF boxOutline(100, 150);
// The leftmost point of the ellipse, halfway between y 80 and 180. It lies within the box's
// rectangle as well, so a click here has to find the ellipse on top.
const QPointF ellipseOutline(220, 130);
const QPointF circleCentre(700, 120);
const QPointF textBoxOutline(100, 340);
const QPointF insidePixelate(630, 400);
}
// The columns of a QTest data table need a known metatype. The macro specialises a global template
// of Qt and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Step)

class SnapshotCanvasUndoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Moves the writable locations of QStandardPaths to test directories, away from the user's
        // own files. It has to happen before the first window is built, and initTestCase() runs
        // ahead of all the tests.
        QStandardPaths::setTestModeEnabled(true);
        // A steady text cursor, so that the screen shows the same at every look.
        QApplication::setCursorFlashTime(0);
    }

    // In each row "prepare" brings the window to the state that undo must restore, and "edit" must
    // push exactly one command and change both the description and the screen. Choosing a tool or
    // selecting items belongs in "prepare": a selection made in "edit" would count as a difference
    // that undo has to take back.
    void everyEditUndoesAndRedoesAsOneCommand_data()
    {
        QTest::addColumn<Step>("prepare");
        QTest::addColumn<Step>("edit");

        const Step nothing = [](Fixture &) {};
        QTest::newRow("box drawn") << Step([](Fixture &f) {
            QTest::mouseClick(f.window.boxBtn, Qt::LeftButton);
        }) << Step([](Fixture &f) {
            f.window.input.drag(QPointF(400, 400), QPointF(520, 470));
        });
        QTest::newRow("numbered circle placed and dragged") << Step([](Fixture &f) {
            QTest::mouseClick(f.window.numberedBtn, Qt::LeftButton);
        }) << Step([](Fixture &f) {
            // The press places the circle and the moves shift it, yet both have to end up in one
            // command. The drag runs over a bare part of the image, so it doesn't catch an
            // existing item.
            f.window.input.drag(QPointF(420, 430), QPointF(460, 450));
        });
        QTest::newRow("items pasted") << Step([](Fixture &f) {
            f.select({boxOutline, circleCentre});
            // Copying belongs to the preparation because it records nothing; the paste of both
            // items is the single edit.
            f.window.input.key(Qt::Key_C, Qt::ControlModifier);
        }) << Step([](Fixture &f) {
            f.window.input.key(Qt::Key_V, Qt::ControlModifier);
        });
        QTest::newRow("items deleted") << Step([](Fixture &f) {
            // The arrow's point is given in its own coordinates, so it follows the position and
            // rotation of the item instead of being worked out for the slanted line by hand.
            f.select({boxOutline, f.arrow->mapToScene(QPointF(-8, 0)), textBoxOutline});
        }) << Step([](Fixture &f) {
            f.window.input.key(Qt::Key_Delete);
        });
        QTest::newRow("pixelated area deleted") << Step([](Fixture &f) {
            f.select({insidePixelate});
        }) << Step([](Fixture &f) {
            f.window.input.key(Qt::Key_Delete);
        });
        QTest::newRow("items moved by the mouse") << Step([](Fixture &f) {
            f.select({boxOutline, ellipseOutline});
        }) << Step([](Fixture &f) {
            f.window.input.drag(boxOutline, boxOutline + QPointF(37, 44), 8);
        });
        QTest::newRow("items moved with the arrow keys") << Step([](Fixture &f) {
            f.select({boxOutline, circleCentre});
        }) << Step([](Fixture &f) {
            // Three presses in two directions have to merge into a single command, as long as the
            // selection stays the same.
            f.window.input.key(Qt::Key_Right);
            f.window.input.key(Qt::Key_Right);
            f.window.input.key(Qt::Key_Down);
        });
        QTest::newRow("box reshaped by a handle") << Step([](Fixture &f) {
            f.select({boxOutline});
        }) << Step([](Fixture &f) {
            // (250, 200) is the corner where the drawing of the box ended, so its handle is there.
            // The drag takes that corner 40 to the right and 60 down.
            f.window.input.drag(QPointF(250, 200), QPointF(290, 260), 6);
        });
        QTest::newRow("arrow head moved by its handle") << Step([](Fixture &f) {
            f.select({f.arrow->mapToScene(QPointF(-8, 0))});
        }) << Step([](Fixture &f) {
            f.window.input.drag(QPointF(650, 220), QPointF(700, 270), 6);
        });
        QTest::newRow("box restacked over the ellipse") << Step([](Fixture &f) {
            f.select({boxOutline});
        }) << Step([](Fixture &f) {
            // A QVERIFY in a lambda leaves only the lambda. The test function goes on after a
            // failure here, though the row is marked as failed.
            QVERIFY(chooseFromCanvasContextMenu(f.window.snapshotCanvas, boxOutline, QStringLiteral("Move on top")));
        });
        QTest::newRow("ellipse restacked under the box") << Step([](Fixture &f) {
            f.select({ellipseOutline});
        }) << Step([](Fixture &f) {
            QVERIFY(chooseFromCanvasContextMenu(f.window.snapshotCanvas, ellipseOutline, QStringLiteral("Move on bottom")));
        });
        QTest::newRow("colour of two items changed") << Step([](Fixture &f) {
            f.select({boxOutline, ellipseOutline});
        }) << Step([](Fixture &f) {
            f.window.colorBtn->setColor(Qt::blue);
        });
        QTest::newRow("size slider dragged") << Step([](Fixture &f) {
            f.select({boxOutline});
        }) << Step([](Fixture &f) {
            const int before = f.window.widthSlider->value();
            dragSlider(f.window.widthSlider, 3);
            // Makes sure that the drag hit the handle and went the full distance; a slider that
            // moved by some other amount would otherwise go unnoticed.
            QCOMPARE(f.window.widthSlider->value(), before + 3);
        });
        QTest::newRow("number changed in the selector") << Step([](Fixture &f) {
            f.select({circleCentre});
        }) << Step([](Fixture &f) {
            // The key goes straight to the spin box, past the canvas, so the change reaches the
            // circle through the selector.
            QTest::keyClick(f.window.numberSelector()->findChild<QSpinBox *>(), Qt::Key_Up);
        });
        QTest::newRow("area pixelated") << Step([](Fixture &f) {
            QTest::mouseClick(f.window.pixelateBtn, Qt::LeftButton);
        }) << Step([](Fixture &f) {
            f.window.input.drag(QPointF(300, 400), QPointF(480, 470));
        });
        QTest::newRow("pixelated area moved by the mouse") << Step([](Fixture &f) {
            f.select({insidePixelate});
        }) << Step([](Fixture &f) {
            f.window.input.drag(insidePixelate, insidePixelate + QPointF(-60, 20), 8);
        });
        QTest::newRow("pixelated area reshaped by a handle") << Step([](Fixture &f) {
            f.select({insidePixelate});
        }) << Step([](Fixture &f) {
            f.window.input.drag(QPointF(560, 330), QPointF(520, 300), 6);
        });
        QTest::newRow("block size dragged") << Step([](Fixture &f) {
            f.select({insidePixelate});
        }) << Step([](Fixture &f) {
            // The same slider as in the size row; with a Pixelate area selected it sets the block
            // size.
            dragSlider(f.window.widthSlider, 3);
        });
        QTest::newRow("text typed") << nothing << Step([](Fixture &f) {
            f.window.input.click(f.textBox->textItem()->sceneBoundingRect().center());
            QTest::keyClicks(f.window.snapshotCanvas, QStringLiteral(", and a longer line that wraps"));
            // Another widget takes the focus: the typing ends.
            QTest::mouseClick(f.window.arrowBtn, Qt::LeftButton);
            QVERIFY(!f.textBox->textItem()->hasFocus());
        });
    }

    // Each row gets a fresh fixture. The state is taken as text and as a screen picture before and
    // after the edit, then one undo must bring back the first pair and one redo the second. The
    // text names the field that differs; the picture catches what the fields don't tell, such as
    // areas that were not repainted.
    void everyEditUndoesAndRedoesAsOneCommand()
    {
        QFETCH(Step, prepare);
        QFETCH(Step, edit);
        Fixture f;
        QVERIFY(f.setUp());
        prepare(f);
        // The user's next press on the canvas gives it the focus.
        f.window.snapshotCanvas->setFocus(Qt::MouseFocusReason);
        f.window.input.move(restingPlace);
        // Counted only now, since setUp() and some preparations push commands of their own.
        const int commands = f.stack()->count();
        const QStringList before = describe(f.window);
        const QImage shownBefore = shown(f.window);

        edit(f);
        // The window takes its shortcuts again only once it is active after a popup menu.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.window.input.move(restingPlace);
        const QStringList after = describe(f.window);
        const QImage shownAfter = shown(f.window);
        // An edit that did nothing would pass the undo comparison below without proving anything,
        // so both views have to differ first.
        QVERIFY(after != before);
        QVERIFY(shownAfter != shownBefore);
        QCOMPARE(f.stack()->count(), commands + 1);

        QTest::keyClick(f.window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(describe(f.window), before);
        QVERIFY(shown(f.window) == shownBefore);

        QTest::keyClick(f.window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(describe(f.window), after);
        QVERIFY(shown(f.window) == shownAfter);
        // QUndoStack::count() includes undone commands, so it stays the same through undo and
        // redo. A larger number would mean that one of them was itself recorded as a new edit.
        QCOMPARE(f.stack()->count(), commands + 1);
    }

    void deletedItemsLeaveNothingBehind()
    {
        Fixture f;
        QVERIFY(f.setUp());
        // Taken before the deletion, while both items still have their place in the scene. It
        // spans the box, the text box and the gap between them.
        const QRectF area = f.box->sceneBoundingRect().united(f.textBox->sceneBoundingRect());
        f.select({boxOutline, textBoxOutline});
        f.window.input.key(Qt::Key_Delete);
        // Nothing of them is left where they were, also for the scene's index.
        const QList<QGraphicsItem *> found = f.window.scene()->items(area);
        for (QGraphicsItem *item : found) {
            // Going up to the top-level item also catches leftover children, such as the text
            // inside the text box.
            QVERIFY(item->topLevelItem() != f.box && item->topLevelItem() != f.textBox);
        }
        // The ellipse reaches into the area and was not deleted, so an empty result would mean
        // that the search itself failed and the loop checked nothing.
        QVERIFY(found.size() >= 1);
    }

    void selectingRecordsNothing()
    {
        Fixture f;
        QVERIFY(f.setUp());
        const int commands = f.stack()->count();
        f.select({boxOutline, circleCentre});
        f.window.input.key(Qt::Key_A, Qt::ControlModifier);
        f.window.input.key(Qt::Key_Escape);
        f.window.input.click(f.arrow->mapToScene(QPointF(-8, 0)));
        // A press and a release on an item without moving.
        f.window.input.click(boxOutline);
        // Opens the menu and leaves it without a choice: no entry has this text, so the helper
        // returns false.
        QVERIFY(chooseFromCanvasContextMenu(f.window.snapshotCanvas, boxOutline, QStringLiteral("Nothing of that name")) == false);
        // Copying is no edit either.
        f.window.input.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f.stack()->count(), commands);
    }

    void gesturesMergeOnlyWithinThemselves()
    {
        Fixture f;
        QVERIFY(f.setUp());
        const int commands = f.stack()->count();

        f.select({boxOutline});
        f.window.input.key(Qt::Key_Right);
        f.window.input.key(Qt::Key_Right);
        // Two presses on one selection make one command.
        QCOMPARE(f.stack()->count(), commands + 1);
        // Another selection starts another command, and so does the same selection made again.
        f.select({ellipseOutline});
        f.window.input.key(Qt::Key_Left);
        QCOMPARE(f.stack()->count(), commands + 2);
        f.select({ellipseOutline});
        // Same item and same key as before, but selected anew: merging by item alone would leave
        // the count at commands + 2.
        f.window.input.key(Qt::Key_Left);
        QCOMPARE(f.stack()->count(), commands + 3);

        // Two drags of the slider are two commands.
        dragSlider(f.window.widthSlider, 2);
        QCOMPARE(f.stack()->count(), commands + 4);
        // Three steps down after two up, so the two drags don't cancel out and each has a change
        // to record.
        dragSlider(f.window.widthSlider, -3);
        QCOMPARE(f.stack()->count(), commands + 5);

        // Steps that come back to where they started leave nothing to undo.
        f.select({circleCentre});
        f.window.input.key(Qt::Key_Up);
        f.window.input.key(Qt::Key_Down);
        // An empty command left behind would make the count commands + 6, and the user's next undo
        // would seem to do nothing.
        QCOMPARE(f.stack()->count(), commands + 5);
    }

    void drawingATextBoxAndTypingAreTwoCommands()
    {
        // A bare window instead of the fixture, so the stack starts empty and the counts below are
        // absolute.
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QUndoStack *stack = window.snapshotCanvas->undoStack();
        auto textBox = qobject_cast<BoxTextGraphicsItem *>(window.draw(window.textBtn, QPointF(100, 100), QPointF(300, 180)));
        QVERIFY(textBox);
        // The press that drew it gave the canvas the focus.
        window.snapshotCanvas->setFocus(Qt::MouseFocusReason);
        // The focus may arrive only after some events have been handled, so this waits for it;
        // keys sent too early would miss the text.
        QTRY_VERIFY(textBox->textItem()->hasFocus());
        const QStringList drawn = describe(window);
        for (const char *line : {"first", "second", "third", "fourth"}) {
            QTest::keyClicks(window.snapshotCanvas, QString::fromLatin1(line));
            QTest::keyClick(window.snapshotCanvas, Qt::Key_Return);
        }
        // The box was drawn 80 high, from y 100 to 180. Four lines and the empty one after the
        // last Return don't fit, so typing has to enlarge it.
        QVERIFY(textBox->rect().height() > 80);
        // While the typing lasts only the drawing is on the stack; the text is pending, which
        // hasUnrecordedEdit() tells. The click on the button ends the typing and turns it into the
        // second command.
        QCOMPARE(stack->count(), 1);
        QVERIFY(window.snapshotCanvas->hasUnrecordedEdit());
        QTest::mouseClick(window.arrowBtn, Qt::LeftButton);
        QVERIFY(!window.snapshotCanvas->hasUnrecordedEdit());
        QCOMPARE(stack->count(), 2);

        // The typing goes first and leaves the box as it was drawn, the grown height gone.
        QTest::keyClick(window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(describe(window), drawn);
        QTest::keyClick(window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(window.snapshotCanvas->stackingOrder().isEmpty());
        QVERIFY(window.annotationItems().isEmpty());
        QTest::keyClick(window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        // Compares pointers: redo has to bring back the very same item, not a copy, because the
        // typing command that is redone next works on this text box.
        QCOMPARE(window.snapshotCanvas->stackingOrder(), (QList<QGraphicsItem *>{textBox}));
        QTest::keyClick(window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(textBox->textItem()->toPlainText(), QStringLiteral("first\nsecond\nthird\nfourth\n"));
        QVERIFY(textBox->rect().height() > 80);
    }

    // Undo is chosen while the typing is still open and not yet a command of its own. It must take
    // back the text and not the latest recorded command, the drawing of the text box.
    void undoWhileTypingTakesTheTextFirst()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(400, 100), QPointF(500, 200));
        auto textBox = qobject_cast<BoxTextGraphicsItem *>(window.draw(window.textBtn, QPointF(100, 100), QPointF(300, 180)));
        QVERIFY(box && textBox);
        QTest::keyClicks(window.snapshotCanvas, QStringLiteral("typed"));
        // The context menu's Undo: the typing is the latest edit.
        QVERIFY(chooseFromCanvasContextMenu(window.snapshotCanvas, QPointF(100, 140), QStringLiteral("Undo")));
        QCOMPARE(textBox->textItem()->toPlainText(), QString());
        // Both items are still there; had undo taken the drawing instead, only the box would be
        // left.
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 2);
        QVERIFY(chooseFromCanvasContextMenu(window.snapshotCanvas, QPointF(100, 140), QStringLiteral("Redo")));
        QCOMPARE(textBox->textItem()->toPlainText(), QStringLiteral("typed"));
    }

    void pressOnTheBareImageEndsTheTyping()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto textBox = qobject_cast<BoxTextGraphicsItem *>(window.draw(window.textBtn, QPointF(100, 100), QPointF(300, 180)));
        QVERIFY(textBox);
        window.snapshotCanvas->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(window.snapshotCanvas, QStringLiteral("abc"));
        // Back into the text with the box tool chosen.
        QTest::mouseClick(window.boxBtn, Qt::LeftButton);
        window.snapshotCanvas->setFocus(Qt::MouseFocusReason);
        window.input.click(textBox->textItem()->sceneBoundingRect().center());
        QVERIFY(textBox->textItem()->hasFocus());
        // The window going to the back and coming to the front gives the text its focus again ...
        window.snapshotCanvas->clearFocus();
        // This focus reason is the one Qt gives when a window becomes active, so the text gets its
        // focus back without a mouse press.
        window.snapshotCanvas->setFocus(Qt::ActiveWindowFocusReason);
        QVERIFY(textBox->textItem()->hasFocus());
        // ... until the press that draws a box.
        window.input.drag(QPointF(400, 100), QPointF(500, 200));
        // One press has to do both: end the typing and start the new box, which makes two items.
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 2);
        auto box = window.snapshotCanvas->stackingOrder().last();
        QVERIFY(!textBox->textItem()->hasFocus());
        QTest::keyClick(window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier);
        // Undo took the box off the scene but kept the item alive, so the pointer may still be
        // asked. The text staying "abc" shows that the box was the latest command and that
        // re-entering the text added none after it.
        QVERIFY(!box->scene());
        QCOMPARE(textBox->textItem()->toPlainText(), QStringLiteral("abc"));
    }

    void contextMenuEntriesFollowTheStack()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QAction *undo = window.snapshotCanvas->undoAction();
        QAction *redo = window.snapshotCanvas->redoAction();
        // The menu must hold the same QAction objects that the canvas hands out, so their enabled
        // state checked below is that of the menu entries.
        QVERIFY(window.snapshotCanvas->findChild<QMenu *>()->actions().contains(undo));
        QVERIFY(window.snapshotCanvas->findChild<QMenu *>()->actions().contains(redo));
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        // Redo is in the menu but disabled, and the helper reports that it could not be chosen.
        QVERIFY(!chooseFromCanvasContextMenu(window.snapshotCanvas, QPointF(100, 150), QStringLiteral("Redo")));
        QVERIFY(chooseFromCanvasContextMenu(window.snapshotCanvas, QPointF(100, 150), QStringLiteral("Undo")));
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        QVERIFY(!box->scene());

        // A new image forgets the edits of the old one.
        QVERIFY(window.draw(window.boxBtn, QPointF(300, 100), QPointF(400, 200)));
        QPixmap image(300, 200);
        image.fill(Qt::black);
        window.snapshotCanvas->setPixmap(image);
        // A count of 0 means that the commands are gone, not merely undone; otherwise undo could
        // bring items of the old image onto the new one.
        QCOMPARE(window.snapshotCanvas->undoStack()->count(), 0);
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(SnapshotCanvasUndoTest)
#include "snapshotcanvasundotest.moc"
