// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "toolkitwindow.h"

#include "canvascontextmenu.h"
#include "handlegraphicsitem.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>

namespace
{
// Takes the scene position of the first handle as the item's corner, which can be compared between
// items whatever their pos() is. The item must have handles, as first() needs a list that is not
// empty.
QPointF topLeftOnImage(const VistrelGraphicsItem *item)
{
    return item->handles().first()->scenePos();
}

// Keeps the order of the given list, so items passed from the bottom of the stack to the top must
// give 0, 1, 2 and so on.
QList<qreal> zValues(const QList<QGraphicsItem *> &items)
{
    QList<qreal> values;
    for (const QGraphicsItem *item : items) {
        values.append(item->zValue());
    }
    return values;
}

// Holds what contextMenuAt() read while the menu was open. Both enabled flags stay false if no
// menu opened, so they mean something only when shown is true.
struct MenuState {
    bool shown = false;
    bool onTopEnabled = false;
    bool onBottomEnabled = false;
};

// Opens the canvas's context menu at a scene point and reads it as it shows;
// then triggers one of its actions, if asked for, or closes it.
MenuState contextMenuAt(ToolkitWindow &window, const QPointF &scenePos, int actionToTrigger = -1)
{
    MenuState state;
    // The callback writes to the local state by reference, so it has to run before this call
    // returns.
    state.shown = openCanvasContextMenu(window.snapshotCanvas, scenePos, [&state, actionToTrigger](QMenu *menu) {
        const QList<QAction *> actions = menu->actions();
        // Action 0 moves the item on top and action 1 to the bottom; actionToTrigger counts in the
        // same way, and its default of -1 triggers nothing.
        state.onTopEnabled = actions.at(0)->isEnabled();
        state.onBottomEnabled = actions.at(1)->isEnabled();
        if (actionToTrigger >= 0) {
            actions.at(actionToTrigger)->trigger();
        }
    });
    return state;
}
}

// Edits annotations by mouse, keyboard and context menu and checks the outcome: stacking and z
// values, deleting, copying and pasting, moving by the arrow keys and selecting. Each test that
// draws opens a window of its own, so no stack or selection carries over. stackingOrder() lists
// the items from the bottom up, which makes an item's expected z value its index in that list.
class SnapshotCanvasEditingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the first window is made; settings looked up through QStandardPaths earlier
        // would come from the user's own locations.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Deletes the middle one of three items, then sends another to the bottom and back on top.
    // After each step the z values must again be the indexes in the stack, without a gap.
    void zValuesFollowTheStack()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto first = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        auto second = window.draw(window.ellipseBtn, QPointF(300, 100), QPointF(400, 200));
        auto third = window.draw(window.boxBtn, QPointF(500, 100), QPointF(600, 200));
        QVERIFY(first && second && third);
        QCOMPARE(zValues({first, second, third}), (QList<qreal>{0, 1, 2}));

        // The point lies on the outline: it is the leftmost point of the ellipse drawn between
        // 300,100 and 400,200.
        window.input.click(QPointF(300, 150));
        QVERIFY(second->isSelected());
        window.input.key(Qt::Key_Delete);
        QCOMPARE(window.snapshotCanvas->stackingOrder(), (QList<QGraphicsItem *>{first, third}));
        // The third item drops from 2 to 1 and closes the gap the ellipse left.
        QCOMPARE(zValues({first, third}), (QList<qreal>{0, 1}));
        QCOMPARE(window.annotationItems().size(), 2);

        window.input.click(QPointF(500, 150));
        // Action 1 puts the third item below the first, so their z values swap; action 0 further
        // down swaps them back.
        QCOMPARE(contextMenuAt(window, QPointF(500, 150), 1).shown, true);
        QCOMPARE(window.snapshotCanvas->stackingOrder(), (QList<QGraphicsItem *>{third, first}));
        QCOMPARE(zValues({third, first}), (QList<qreal>{0, 1}));

        QCOMPARE(contextMenuAt(window, QPointF(500, 150), 0).shown, true);
        QCOMPARE(window.snapshotCanvas->stackingOrder(), (QList<QGraphicsItem *>{first, third}));
        QCOMPARE(zValues({first, third}), (QList<qreal>{0, 1}));
    }

    void backspaceDeletesToo()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QVERIFY(window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200)));
        window.input.click(QPointF(100, 150));
        // Backspace deletes the selected box even with Shift held.
        window.input.key(Qt::Key_Backspace, Qt::ShiftModifier);
        QVERIFY(window.snapshotCanvas->stackingOrder().isEmpty());
        QVERIFY(window.annotationItems().isEmpty());
    }

    // With several items selected, one call moves a single item, the first in selectedItems(). Qt
    // gives that list in no particular order, so the test reads it once and builds the expected
    // stack from it instead of assuming which box moves.
    void moveOnTopMovesOnlyTheFirstOfTheSelection()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QList<QGraphicsItem *> items;
        for (int i = 0; i < 3; ++i) {
            // The boxes span 100 to 200, 250 to 350 and 400 to 500 in x. The gaps matter: a press
            // on an existing item would select it instead of drawing the next one.
            items.append(window.draw(window.boxBtn, QPointF(100 + 150 * i, 100), QPointF(200 + 150 * i, 200)));
        }
        window.input.key(Qt::Key_A, Qt::ControlModifier);
        const QList<QGraphicsItem *> selection = window.scene()->selectedItems();
        QCOMPARE(selection.size(), 3);

        window.snapshotCanvas->moveSelectedItemOnTop();
        // If the first selected item is the middle box of 0, 1, 2, the stack becomes 0, 2, 1 on
        // top and then 1, 0, 2 at the bottom; the other two keep their order.
        QList<QGraphicsItem *> expected = items;
        expected.removeOne(selection.first());
        expected.append(selection.first());
        QCOMPARE(window.snapshotCanvas->stackingOrder(), expected);
        QCOMPARE(zValues(expected), (QList<qreal>{0, 1, 2}));

        window.snapshotCanvas->moveSelectedItemOnBottom();
        expected.removeOne(selection.first());
        expected.prepend(selection.first());
        QCOMPARE(window.snapshotCanvas->stackingOrder(), expected);
        QCOMPARE(zValues(expected), (QList<qreal>{0, 1, 2}));
    }

    // The column clicked is an index from the bottom among count boxes. An action is enabled just
    // when it would change the stack, so a single item gets neither.
    void menuEnabling_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("onBottom");
        QTest::newRow("topmost item") << 3 << 2 << false << true;
        QTest::newRow("bottom item") << 3 << 0 << true << false;
        QTest::newRow("middle item") << 3 << 1 << true << true;
        QTest::newRow("only item") << 1 << 0 << false << false;
    }

    // Opens the menu without triggering an action. The box under it becomes the selection, while
    // the stack has to stay as it was.
    void menuEnabling()
    {
        QFETCH(int, count);
        QFETCH(int, clicked);
        QFETCH(bool, onTop);
        QFETCH(bool, onBottom);
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        for (int i = 0; i < count; ++i) {
            QVERIFY(window.draw(window.boxBtn, QPointF(100 + 150 * i, 100), QPointF(200 + 150 * i, 200)));
        }
        // Taken before the menu opens, both to find the clicked box by its index and to show
        // afterwards that nothing moved.
        const QList<QGraphicsItem *> before = window.snapshotCanvas->stackingOrder();
        // For clicked = 2 the point is 400,150, on the left edge of the third box.
        const MenuState state = contextMenuAt(window, QPointF(100 + 150 * clicked, 150));
        QVERIFY(state.shown);
        QCOMPARE(state.onTopEnabled, onTop);
        QCOMPARE(state.onBottomEnabled, onBottom);
        QCOMPARE(window.scene()->selectedItems(), (QList<QGraphicsItem *>{before.at(clicked)}));
        QCOMPARE(window.snapshotCanvas->stackingOrder(), before);
    }

    // Where no annotation lies under the point, no menu opens, and the earlier selection has to
    // survive the attempt.
    void menuOnTheBareImageOrOutsideOpensNothing()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        window.input.click(QPointF(100, 150));
        QVERIFY(box->isSelected());
        QVERIFY(!contextMenuAt(window, QPointF(400, 300)).shown);
        QVERIFY(box->isSelected());
    }

    // The selection shrinks to the item under the menu, even though that item was already selected
    // together with another.
    void menuOnOneOfTwoSelectedKeepsOnlyIt()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto first = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        auto second = window.draw(window.boxBtn, QPointF(300, 100), QPointF(400, 200));
        window.input.key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(window.scene()->selectedItems().size(), 2);
        QVERIFY(contextMenuAt(window, QPointF(300, 150)).shown);
        QCOMPARE(window.scene()->selectedItems(), (QList<QGraphicsItem *>{second}));
        QVERIFY(!first->isSelected());
    }

    // The point 115,115 is near the corner where the typed text begins. The box has to be selected
    // there, although the text is what lies under the point.
    void menuOnTheTextOfATextBoxSelectsTheBox()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QVERIFY(window.draw(window.boxBtn, QPointF(400, 100), QPointF(500, 200)));
        auto textBox = window.draw(window.textBtn, QPointF(100, 100), QPointF(300, 200));
        QVERIFY(textBox);
        QTest::keyClicks(window.snapshotCanvas, QStringLiteral("hello"));
        const MenuState state = contextMenuAt(window, QPointF(115, 115));
        QVERIFY(state.shown);
        QCOMPARE(window.scene()->selectedItems(), (QList<QGraphicsItem *>{textBox}));
        // The text box was drawn after the plain box and is topmost, so it can go down but not up.
        QVERIFY(!state.onTopEnabled);
        QVERIFY(state.onBottomEnabled);
    }

    // Copies a box, clears the selection with Escape and copies again. The second copy finds
    // nothing selected and must leave the first one in place to be pasted.
    void copyWithNothingSelectedKeepsEarlierCopies()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        window.input.click(QPointF(100, 150));
        window.input.key(Qt::Key_C, Qt::ControlModifier);
        window.input.key(Qt::Key_Escape);
        QVERIFY(window.scene()->selectedItems().isEmpty());
        window.input.key(Qt::Key_C, Qt::ControlModifier);
        window.input.key(Qt::Key_V, Qt::ControlModifier);
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 2);
        auto pasted = qobject_cast<BoxGraphicsItem *>(order.last()->toGraphicsObject());
        QVERIFY(pasted);
        // A paste lands 10 to the left and 10 below its source: the box from 100,100 gives a copy
        // at 90,110.
        QCOMPARE(topLeftOnImage(pasted), topLeftOnImage(box) + QPointF(-10, 10));
    }

    // Copying again replaces the earlier copy instead of adding to it. One paste therefore adds
    // one item, an ellipse, to the two that were drawn.
    void copyOfANewSelectionReplacesTheCopies()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QVERIFY(window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200)));
        QVERIFY(window.draw(window.ellipseBtn, QPointF(300, 100), QPointF(400, 200)));
        window.input.click(QPointF(100, 150));
        window.input.key(Qt::Key_C, Qt::ControlModifier);
        window.input.click(QPointF(300, 150));
        window.input.key(Qt::Key_C, Qt::ControlModifier);
        window.input.key(Qt::Key_V, Qt::ControlModifier);
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 3);
        QVERIFY(qobject_cast<EllipseGraphicsItem *>(order.last()->toGraphicsObject()));
    }

    void pasteTwiceShiftsEachSet()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 160));
        QVERIFY(box);
        QCOMPARE(topLeftOnImage(box), QPointF(100, 100));
        window.input.click(QPointF(100, 130));
        window.input.key(Qt::Key_C, Qt::ControlModifier);

        window.input.key(Qt::Key_V, Qt::ControlModifier);
        auto firstPaste = qobject_cast<VistrelGraphicsItem *>(window.snapshotCanvas->stackingOrder().last()->toGraphicsObject());
        // Pasted items go on top of the stack, so they get 1 and then 2 above the drawn box at 0.
        QCOMPARE(firstPaste->zValue(), 1.0);
        window.input.key(Qt::Key_V, Qt::ControlModifier);
        auto secondPaste = qobject_cast<VistrelGraphicsItem *>(window.snapshotCanvas->stackingOrder().last()->toGraphicsObject());
        QCOMPARE(secondPaste->zValue(), 2.0);

        // The second paste is shifted from the first, not from the source: 100,100 leads to 90,110
        // and then to 80,120, so the copies do not hide each other.
        QCOMPARE(topLeftOnImage(firstPaste), QPointF(90, 110));
        QCOMPARE(topLeftOnImage(secondPaste), QPointF(80, 120));
        // Pasting changes neither the selection nor the number selector.
        QCOMPARE(window.scene()->selectedItems(), (QList<QGraphicsItem *>{box}));
        QVERIFY(!firstPaste->isSelected() && !secondPaste->isSelected());
        QCOMPARE(window.annotationItems().size(), 3);
    }

    // The arrow is deleted between copying and pasting, so the paste cannot depend on the source
    // item. An arrow is used because it also has a rotation to carry over.
    void pasteAfterDeletingTheSource()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto arrow = window.draw(window.arrowBtn, QPointF(100, 300), QPointF(250, 200));
        QVERIFY(arrow);
        // Position and rotation are read now, because the arrow must not be used once it is
        // deleted.
        const QPointF head = arrow->pos();
        const qreal rotation = arrow->rotation();
        // The point is given in the arrow's own coordinates, 5 from its origin, and mapped to the
        // scene, so it hits the arrow whatever its rotation.
        window.input.click(arrow->mapToScene(QPointF(-5, 0)));
        QVERIFY(arrow->isSelected());
        window.input.key(Qt::Key_C, Qt::ControlModifier);
        window.input.key(Qt::Key_Delete);
        QVERIFY(window.snapshotCanvas->stackingOrder().isEmpty());
        window.input.key(Qt::Key_V, Qt::ControlModifier);
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 1);
        QCOMPARE(order.first()->pos(), head + QPointF(-10, 10));
        QCOMPARE(order.first()->rotation(), rotation);
        // Nothing else was left in the stack, so the pasted arrow starts at 0 again.
        QCOMPARE(order.first()->zValue(), 0.0);
    }

    // A new image brings a new scene. What was copied from the old scene has to outlive it and be
    // pasted into the new one, with the usual shift.
    void copiesSurviveANewImage()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto circle = window.draw(window.numberedBtn, QPointF(200, 200), QPointF());
        QVERIFY(circle);
        const QPointF centre = circle->sceneBoundingRect().center();
        window.input.click(QPointF(200, 200));
        QVERIFY(circle->isSelected());
        window.input.key(Qt::Key_C, Qt::ControlModifier);
        // Kept to show at the end that pasting a numbered item leaves the selector's number alone.
        const int number = window.numberSelector()->number();

        QPixmap image(400, 300);
        image.fill(Qt::black);
        window.snapshotCanvas->setPixmap(image);
        QVERIFY(window.snapshotCanvas->stackingOrder().isEmpty());
        window.snapshotCanvas->paste();

        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 1);
        QCOMPARE(order.first()->scene(), window.scene());
        auto pasted = qobject_cast<NumberedItem *>(order.first()->toGraphicsObject());
        QVERIFY(pasted);
        QCOMPARE(pasted->sceneBoundingRect().center(), centre + QPointF(-10, 10));
        QCOMPARE(pasted->number(), 1);
        // Lets queued signals arrive first, so a late change of the selector would be seen by the
        // comparison.
        QCoreApplication::processEvents();
        QCOMPARE(window.numberSelector()->number(), number);
    }

    // Shift and Control change neither the step nor the direction, so the last two rows expect the
    // same as the plain keys. Keys and modifiers are stored as int and turned back into their Qt
    // types in the test.
    void arrowKeysMoveByTwo_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QPointF(-2, 0);
        QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << QPointF(2, 0);
        QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << QPointF(0, -2);
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << QPointF(0, 2);
        QTest::newRow("shift+right as right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPointF(2, 0);
        QTest::newRow("control+down as down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QPointF(0, 2);
    }

    void arrowKeysMoveByTwo()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPointF, offset);
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto first = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        auto second = window.draw(window.boxBtn, QPointF(300, 100), QPointF(400, 200));
        auto third = window.draw(window.boxBtn, QPointF(500, 100), QPointF(600, 200));
        window.input.click(QPointF(100, 150));
        // Control adds the second box to the selection; the third stays out of it and must not
        // move.
        window.input.click(QPointF(300, 150), Qt::LeftButton, Qt::ControlModifier);

        window.input.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A box that was just drawn has its pos() at 0,0, so pos() is directly the distance it was
        // moved.
        QCOMPARE(first->pos(), offset);
        QCOMPARE(second->pos(), offset);
        QCOMPARE(third->pos(), QPointF(0, 0));
        // The same step is added again: with the right key the box goes from 2,0 to 4,0.
        window.input.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(first->pos(), offset * 2);
    }

    void selectAllSelectsTheAnnotationsOnTheImage()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto first = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        auto second = window.draw(window.numberedBtn, QPointF(300, 300), QPointF());
        auto third = window.draw(window.arrowBtn, QPointF(500, 400), QPointF(700, 300));
        auto partly = window.draw(window.boxBtn, QPointF(700, 400), QPointF(790, 490));
        auto outside = window.draw(window.ellipseBtn, QPointF(10, 10), QPointF(60, 60));
        QVERIFY(first && second && third && partly && outside);
        // These moves set up the two edge cases. The box now spans 750,450 to 840,540 and still
        // counts as on the image; the ellipse spans -390,10 to -340,60, wholly left of it, and
        // must be left out.
        partly->setPos(50, 50);
        outside->setPos(-400, 0);

        window.input.key(Qt::Key_A, Qt::ControlModifier);
        QList<QGraphicsItem *> selected = window.scene()->selectedItems();
        // selectedItems() has no set order, so both lists are sorted by pointer before they are
        // compared.
        std::sort(selected.begin(), selected.end());
        QList<QGraphicsItem *> expected{first, second, third, partly};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(selected, expected);
        // With items of several kinds selected, the toolkit names no class.
        QVERIFY(window.toolkit->currentClassName().isEmpty());
    }

    void escapeClearsTheSelection()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        window.input.click(QPointF(100, 150));
        QVERIFY(box->isSelected());
        window.input.key(Qt::Key_Escape);
        QVERIFY(!box->isSelected());
        // Escape deselects the box but does not delete it.
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 1);
    }
};

QTEST_MAIN(SnapshotCanvasEditingTest)
#include "snapshotcanvaseditingtest.moc"
