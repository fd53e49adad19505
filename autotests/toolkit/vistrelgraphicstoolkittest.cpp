// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "toolkitwindow.h"

#include "scale.h"
#include "valueusedeventtype.h"

#include <QLayout>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace
{
// The names under which the toolkit knows its tools, which are the class names of the items.
const QString arrowClass = QStringLiteral("ArrowGraphicsItem");
const QString boxClass = QStringLiteral("BoxGraphicsItem");
const QString numberedClass = QStringLiteral("NumberedItem");

// Gives the place of an item's size on the slider's range of 1 to 9 with pivot 5, so that sizes
// with another range can be compared with the slider. The result keeps its fraction; tests that
// compare it with the slider itself cut it to int.
double sliderPosition(const QVariant &size)
{
    return size.value<Scale>().value(1, 9, 5);
}

// Counts the value-used events that reach one editor.
class ValueUsedCounter : public QObject
{
public:
    // Watches the editor from the moment of construction, so it has to exist before the item is
    // drawn. Qt drops the filter by itself when the counter is destroyed.
    explicit ValueUsedCounter(QObject *editor)
    {
        editor->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == valueUsedEventType) {
            ++count;
        }
        // Lets the event go on to the editor, which still has to act on it.
        return false;
    }
    int count = 0;
};

using ToolbarSteps = std::function<void(ToolkitWindow &window)>;

// Types a number into the selector, since the number editor ignores setValue(). The selector has
// to be in the tool bar to take the focus, so a numbered tool or item must be current. Typing
// counts as a user's edit and therefore also reaches selected items. If the comparison fails, only
// this helper returns early, though the test is marked as failed.
void setNumber(ToolkitWindow &window, int number)
{
    auto spinBox = window.numberSelector()->findChild<QSpinBox *>();
    spinBox->setFocus();
    QTest::keyClick(spinBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spinBox, QString::number(number));
    QCOMPARE(window.numberSelector()->number(), number);
}
}

Q_DECLARE_METATYPE(ToolbarSteps)

class VistrelGraphicsToolkitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Types outside this range belong to Qt itself and could be mistaken for one of its
        // events.
        QVERIFY(valueUsedEventType >= QEvent::User && valueUsedEventType <= QEvent::MaxUser);
    }

    void startUp()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QCOMPARE(window.toolkit->currentClassName(), arrowClass);
        QVERIFY(window.arrowBtn->isChecked());
        // The current tool is shown by a checked button that is also disabled, so it cannot be
        // clicked again.
        QVERIFY(!window.arrowBtn->isEnabled());
        for (QPushButton *button : {window.boxBtn, window.ellipseBtn, window.textBtn, window.numberedBtn, window.pixelateBtn}) {
            QVERIFY(!button->isChecked());
            QVERIFY(button->isEnabled());
        }
        // The arrow has colour and size but no font or number, so the other two widgets are taken
        // out of the tool bar and have no parent.
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget}));
        QCOMPARE(window.formatTextBtn->parent(), nullptr);
        QCOMPARE(window.numberSelector()->parent(), nullptr);
        QCOMPARE(window.toolkit->itemCreationPolicy(), GraphicsItemFactory::CreateOnDrag);
    }

    void toolsShowTheirEditors()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // Created after the start, so the arrow chosen by the window's constructor is not counted.
        QSignalSpy selected(window.toolkit, &VistrelGraphicsToolkit::itemSelected);

        QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
        QCOMPARE(window.toolkit->currentClassName(), numberedClass);
        QCOMPARE(selected.count(), 1);
        QVERIFY(window.numberedBtn->isChecked() && !window.numberedBtn->isEnabled());
        QVERIFY(!window.arrowBtn->isChecked() && window.arrowBtn->isEnabled());
        QCOMPARE(window.toolkit->itemCreationPolicy(), GraphicsItemFactory::CreateOnPress);
        // Font button and number selector come after the widgets already shown.
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget, window.formatTextBtn, window.numberSelector()}));
        QCOMPARE(window.numberSelector()->parentWidget(), window.propertyToolbar);
        // A layout shows an added widget a little later, from the event loop, so this has to be
        // polled.
        QTRY_VERIFY(window.numberSelector()->isVisible());

        QTest::mouseClick(window.textBtn, Qt::LeftButton);
        // The text tool needs no number: the selector goes, and the others keep their places.
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget, window.formatTextBtn}));
        QCOMPARE(window.numberSelector()->parent(), nullptr);

        QTest::mouseClick(window.arrowBtn, Qt::LeftButton);
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget}));
        QCOMPARE(window.formatTextBtn->parent(), nullptr);
        QCOMPARE(window.numberSelector()->parent(), nullptr);
        // One signal for each of the three clicks so far: numbered, text and arrow.
        QCOMPARE(selected.count(), 3);

        // Pixelate has a block size and no colour.
        QTest::mouseClick(window.pixelateBtn, Qt::LeftButton);
        QCOMPARE(window.toolkit->itemCreationPolicy(), GraphicsItemFactory::CreateOnDrag);
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.sizeWidget}));
        QCOMPARE(window.colorBtn->parent(), nullptr);
    }

    void widgetsDetachedRightAfterBeingShownStayHidden_data()
    {
        // Tools chosen in one pass of the event loop: the last detaches the widget the one before showed.
        QTest::addColumn<QStringList>("tools");
        // Widgets and tools are given by name because the window they belong to exists only once
        // the test itself runs.
        QTest::addColumn<QString>("widget");
        QTest::newRow("font button") << QStringList{QStringLiteral("textBtn"), QStringLiteral("arrowBtn")} << QStringLiteral("formatTextBtn");
        QTest::newRow("number selector") << QStringList{QStringLiteral("numberedBtn"), QStringLiteral("arrowBtn")} << QStringLiteral("numberSelector");
        // The colour button is in the tool bar from the start, so it takes three tools: pixelate
        // removes it, the arrow brings it back, and pixelate removes it again.
        QTest::newRow("colour button") << QStringList{QStringLiteral("pixelateBtn"), QStringLiteral("arrowBtn"), QStringLiteral("pixelateBtn")}
                                       << QStringLiteral("colorBtn");
    }
    void widgetsDetachedRightAfterBeingShownStayHidden()
    {
        QFETCH(QStringList, tools);
        QFETCH(QString, widget);
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // Turns the names of the data rows into the buttons of this window.
        const QHash<QString, QPushButton *> buttons{{QStringLiteral("textBtn"), window.textBtn},
                                                    {QStringLiteral("numberedBtn"), window.numberedBtn},
                                                    {QStringLiteral("pixelateBtn"), window.pixelateBtn},
                                                    {QStringLiteral("arrowBtn"), window.arrowBtn}};
        const QHash<QString, QWidget *> widgets{{QStringLiteral("formatTextBtn"), window.formatTextBtn},
                                                {QStringLiteral("numberSelector"), window.numberSelector()},
                                                {QStringLiteral("colorBtn"), window.colorBtn}};
        for (const QString &tool : tools) {
            QTest::mouseClick(buttons.value(tool), Qt::LeftButton);
        }
        // The layout shows a widget added to it later: it must not come up as a window of its own.
        QTest::qWait(100);
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *topLevel : windows) {
            // A detached widget has no parent and so is listed as top-level; if the delayed
            // showing reached it, it would appear here as a visible window.
            QVERIFY2(topLevel == &window || !topLevel->isVisible(), qPrintable(topLevel->objectName()));
        }
        QVERIFY(!widgets.value(widget)->isVisible());

        // Shown again in the tool bar when a tool needs it.
        QTest::mouseClick(buttons.value(tools.at(tools.size() - 2)), Qt::LeftButton);
        // The tool clicked was the last but one, the one that had shown the widget: index 0 in a
        // row of two tools, index 1 in the row of three.
        QCOMPARE(widgets.value(widget)->parentWidget(), window.propertyToolbar);
        QTRY_VERIFY(widgets.value(widget)->isVisible());
    }

    // The property bar shows its editors in one order, top to bottom,
    // whatever tool or selection brought them there.
    void toolbarKeepsOneOrder_data()
    {
        QTest::addColumn<ToolbarSteps>("steps");
        QTest::addColumn<QStringList>("shown");
        const QStringList colourAndSize{QStringLiteral("color"), QStringLiteral("size")};
        QTest::newRow("arrow after Pixelate") << ToolbarSteps([](ToolkitWindow &window) {
            QTest::mouseClick(window.pixelateBtn, Qt::LeftButton);
            QTest::mouseClick(window.arrowBtn, Qt::LeftButton);
        }) << colourAndSize;
        QTest::newRow("a box selected after Pixelate") << ToolbarSteps([](ToolkitWindow &window) {
            window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
            QTest::mouseClick(window.pixelateBtn, Qt::LeftButton);
            window.input.click(QPointF(100, 150));
        }) << colourAndSize;
        QTest::newRow("text after Pixelate") << ToolbarSteps([](ToolkitWindow &window) {
            QTest::mouseClick(window.pixelateBtn, Qt::LeftButton);
            QTest::mouseClick(window.textBtn, Qt::LeftButton);
        }) << QStringList{QStringLiteral("color"), QStringLiteral("size"), QStringLiteral("font")};
        QTest::newRow("number after Pixelate") << ToolbarSteps([](ToolkitWindow &window) {
            QTest::mouseClick(window.pixelateBtn, Qt::LeftButton);
            QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
        }) << QStringList{QStringLiteral("color"), QStringLiteral("size"), QStringLiteral("font"), QStringLiteral("number")};
        QTest::newRow("a box and a Pixelate area selected") << ToolbarSteps([](ToolkitWindow &window) {
            window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
            window.draw(window.pixelateBtn, QPointF(300, 100), QPointF(400, 200));
            window.input.click(QPointF(350, 150));
            window.input.click(QPointF(100, 150), Qt::LeftButton, Qt::ControlModifier);
        }) << colourAndSize;
        QTest::newRow("a text box selected after a number") << ToolbarSteps([](ToolkitWindow &window) {
            window.draw(window.textBtn, QPointF(100, 100), QPointF(250, 200));
            QTest::mouseClick(window.pixelateBtn, Qt::LeftButton);
            QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
            window.input.click(QPointF(100, 150));
        }) << QStringList{QStringLiteral("color"), QStringLiteral("size"), QStringLiteral("font")};
    }
    void toolbarKeepsOneOrder()
    {
        QFETCH(ToolbarSteps, steps);
        QFETCH(QStringList, shown);
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        steps(window);
        const QHash<QString, QWidget *> widgets{{QStringLiteral("color"), window.colorBtn},
                                                {QStringLiteral("size"), window.sizeWidget},
                                                {QStringLiteral("font"), window.formatTextBtn},
                                                {QStringLiteral("number"), window.numberSelector()}};
        QList<QWidget *> expected;
        for (const QString &name : shown) {
            expected.append(widgets.value(name));
        }
        QCOMPARE(window.toolbarWidgets(), expected);
        // And so they stand on the screen, one below the other.
        QTRY_VERIFY(std::all_of(expected.cbegin(), expected.cend(), [](QWidget *widget) {
            return widget->isVisible();
        }));
        window.propertyToolbar->layout()->activate();
        for (int i = 1; i < expected.size(); ++i) {
            QVERIFY2(expected.at(i - 1)->geometry().bottom() < expected.at(i)->geometry().top(), qPrintable(shown.at(i)));
        }
    }

    void selectItemIgnoresCurrentAndUnknownClasses_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("the current class") << arrowClass;
        QTest::newRow("a class without button") << QStringLiteral("QGraphicsRectItem");
        // Class names are compared with case, so this one is as unknown as a class that was never
        // registered.
        QTest::newRow("a registered name in lower case") << QStringLiteral("boxgraphicsitem");
    }

    void selectItemIgnoresCurrentAndUnknownClasses()
    {
        QFETCH(QString, className);
        ToolkitWindow window;
        // The window has already chosen the arrow by now, so a signal could come only from the
        // call below.
        QSignalSpy selected(window.toolkit, &VistrelGraphicsToolkit::itemSelected);
        window.toolkit->selectItem(className);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(window.toolkit->currentClassName(), arrowClass);
        QVERIFY(window.arrowBtn->isChecked());
    }

    void newItemTakesTheToolbarValues()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // Nothing is selected, so both values wait in the editors for the next item.
        window.colorBtn->setColor(QColor(0, 0, 255));
        window.widthSlider->setValue(7);

        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 160));
        QVERIFY(box);
        QCOMPARE(box->property("color").value<QColor>(), QColor(0, 0, 255));
        // The slider's 7 has to arrive as the same place on its scale, whatever range the box
        // itself uses.
        QCOMPARE(sliderPosition(box->property("size")), 7.0);
        // Boxes have no font: the tool bar's font is not applied, not even as a dynamic property.
        QVERIFY(!box->property("font").isValid());
        QVERIFY(box->dynamicPropertyNames().isEmpty());
        // New items are not selected.
        QVERIFY(!box->isSelected());
    }

    void valueUsedEventsGoToTheEditorsTaken_data()
    {
        // An index into the list of tools in the test: 0 arrow, 1 box, 2 ellipse, 3 text box, 4
        // numbered, 5 pixelate.
        QTest::addColumn<int>("tool");
        // Expected counts in the order colour, size, font, number.
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("box: colour and size") << 1 << QList<int>{1, 1, 0, 0};
        QTest::newRow("text box: colour, size and font") << 3 << QList<int>{1, 1, 1, 0};
        QTest::newRow("numbered: all four") << 4 << QList<int>{1, 1, 1, 1};
        QTest::newRow("pixelate: size only") << 5 << QList<int>{0, 1, 0, 0};
    }

    void valueUsedEventsGoToTheEditorsTaken()
    {
        QFETCH(int, tool);
        QFETCH(QList<int>, events);
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        const QList<QPushButton *> tools{window.arrowBtn, window.boxBtn, window.ellipseBtn, window.textBtn, window.numberedBtn, window.pixelateBtn};
        // The four counters are in place before the item is drawn, as the events are sent for its
        // creation.
        ValueUsedCounter color(window.colorEditor);
        ValueUsedCounter size(window.sizeEditor);
        ValueUsedCounter font(window.fontEditor);
        ValueUsedCounter number(window.numberEditor);

        // draw() runs the event loop before it returns, so the posted events have been counted by
        // the next line.
        QVERIFY(window.draw(tools.at(tool), QPointF(100, 100), QPointF(220, 180)));
        QCOMPARE((QList<int>{color.count, size.count, font.count, number.count}), events);
    }

    void numberSelectorAdvancesAfterANumberedItem()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
        setNumber(window, 4);

        // Clicks directly instead of calling draw(), which would deliver the posted event and hide
        // the moment when the selector still shows 4.
        window.input.click(QPointF(200, 150));
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 1);
        auto circle = qobject_cast<NumberedItem *>(order.last()->toGraphicsObject());
        QVERIFY(circle);
        QCOMPARE(circle->number(), 4);
        // The selector moves on only once the posted event has been delivered.
        QCOMPARE(window.numberSelector()->number(), 4);
        QCoreApplication::processEvents();
        QCOMPARE(window.numberSelector()->number(), 5);
        // The selector's own announcement reaches no item: nothing is selected.
        QCOMPARE(circle->number(), 4);

        QVERIFY(window.draw(window.boxBtn, QPointF(300, 100), QPointF(400, 200)));
        // A box takes no number, so the selector does not move on.
        QCOMPARE(window.numberSelector()->number(), 5);
    }

    void selectingOneBoxLoadsItsValues()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // Set before drawing, so the box keeps 3 while the slider goes elsewhere later.
        window.widthSlider->setValue(3);
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(box);
        // Back to the arrow, with other values in the tool bar.
        QTest::mouseClick(window.arrowBtn, Qt::LeftButton);
        // Green and 9 differ from the box's red and 3, so the later checks can pass only if the
        // values were really loaded from the box.
        window.colorBtn->setColor(QColor(0, 255, 0));
        window.widthSlider->setValue(9);
        // Both spies start after the preparations, which change values and tools themselves.
        QSignalSpy changed(window.toolkit, &VistrelGraphicsToolkit::propertyValueChanged);
        QSignalSpy selected(window.toolkit, &VistrelGraphicsToolkit::itemSelected);

        // The point lies on the left edge of the box, which reaches from (100, 100) to (200, 200).
        window.input.click(QPointF(100, 150));
        QVERIFY(box->isSelected());
        // Selecting a box makes its tool current, although no button was clicked.
        QCOMPARE(window.toolkit->currentClassName(), boxClass);
        QVERIFY(window.boxBtn->isChecked() && !window.boxBtn->isEnabled());
        QVERIFY(window.arrowBtn->isEnabled());
        QCOMPARE(window.colorBtn->color(), QColor(255, 0, 0));
        QCOMPARE(window.widthSlider->value(), 3);
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget}));
        // Loading values is not an edit, and selecting never clears the selection.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(box->property("color").value<QColor>(), QColor(255, 0, 0));

        // An empty selection leaves a current tool and the tool bar as they are.
        window.input.key(Qt::Key_Escape);
        QVERIFY(!box->isSelected());
        // The box tool stays, and so do the values loaded from the box, ready for the next one
        // drawn.
        QCOMPARE(window.toolkit->currentClassName(), boxClass);
        QCOMPARE(window.colorBtn->color(), QColor(255, 0, 0));
        QCOMPARE(window.widthSlider->value(), 3);
        QCOMPARE(selected.count(), 0);
    }

    void severalBoxesShowTheLastOnes()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // The two boxes differ in both values, blue at 1 and green at 9, so showing the wrong one
        // fails.
        window.colorBtn->setColor(QColor(0, 0, 255));
        window.widthSlider->setValue(1);
        auto first = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        window.colorBtn->setColor(QColor(0, 255, 0));
        window.widthSlider->setValue(9);
        auto second = window.draw(window.boxBtn, QPointF(300, 100), QPointF(400, 200));
        QVERIFY(first && second);

        window.input.click(QPointF(100, 150));
        // Control adds the second box to the selection instead of replacing the first.
        window.input.click(QPointF(300, 150), Qt::LeftButton, Qt::ControlModifier);
        const QList<QGraphicsItem *> selection = window.scene()->selectedItems();
        QCOMPARE(selection.size(), 2);
        // Qt promises no order for selectedItems(), so the expected box is read from the list and
        // not assumed to be the one clicked last.
        auto last = qobject_cast<VistrelGraphicsItem *>(selection.last()->toGraphicsObject());
        QCOMPARE(window.toolkit->currentClassName(), boxClass);
        QCOMPARE(window.colorBtn->color(), last->property("color").value<QColor>());
        // The cast drops a fraction, as the slider does with sizes that fall between two
        // positions.
        QCOMPARE(window.widthSlider->value(), int(sliderPosition(last->property("size"))));
    }

    void mixedSelectionShowsTheFirstValuesAndNoTool()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
        window.colorBtn->setColor(QColor(0, 0, 255));
        window.widthSlider->setValue(1);
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        window.colorBtn->setColor(QColor(0, 255, 0));
        window.widthSlider->setValue(9);
        auto arrow = window.draw(window.arrowBtn, QPointF(300, 300), QPointF(450, 150));
        QVERIFY(box && arrow);

        window.input.click(QPointF(100, 150));
        // The point is given in the arrow's own coordinates and then mapped, which is simpler than
        // finding a place on a slanted line in the scene.
        window.input.click(arrow->mapToScene(QPointF(-5, 0)), Qt::LeftButton, Qt::ControlModifier);
        const QList<QGraphicsItem *> selection = window.scene()->selectedItems();
        QCOMPARE(selection.size(), 2);

        QVERIFY(window.toolkit->currentClassName().isEmpty());
        // With no current tool a drag must not create anything.
        QCOMPARE(window.toolkit->itemCreationPolicy(), GraphicsItemFactory::NoCreation);
        for (QPushButton *button : {window.arrowBtn, window.boxBtn, window.ellipseBtn, window.textBtn, window.numberedBtn, window.pixelateBtn}) {
            QVERIFY(!button->isChecked());
            // With no tool current, none is locked, and the user can choose any of them.
            QVERIFY(button->isEnabled());
        }
        // For items of different classes the first one listed supplies the values, whereas several
        // items of one class show those of the last.
        auto firstListed = qobject_cast<VistrelGraphicsItem *>(selection.first()->toGraphicsObject());
        QCOMPARE(window.colorBtn->color(), firstListed->property("color").value<QColor>());
        QCOMPARE(window.widthSlider->value(), int(sliderPosition(firstListed->property("size"))));
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget}));

        // Clearing it falls back to the first tool.
        QSignalSpy selected(window.toolkit, &VistrelGraphicsToolkit::itemSelected);
        // Escape clears the selection. As no tool is current, the toolkit has to choose one and
        // takes the arrow, the first registered.
        window.input.key(Qt::Key_Escape);
        QCOMPARE(window.toolkit->currentClassName(), arrowClass);
        QVERIFY(window.arrowBtn->isChecked() && !window.arrowBtn->isEnabled());
        // This choice is signalled, unlike the end of a selection of boxes alone, where the
        // current tool simply stays.
        QCOMPARE(selected.count(), 1);
    }

    void mixedSelectionReadsEveryDeclaredProperty()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QTest::mouseClick(window.textBtn, Qt::LeftButton);
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QFont big;
        big.setPointSize(31);
        // Only stored in the editor, and applied to the text box drawn next.
        window.fontEditor->setValue(big);
        auto text = window.draw(window.textBtn, QPointF(300, 100), QPointF(450, 200));
        QVERIFY(box && text);
        QFont small;
        small.setPointSize(7);
        // Replaces the stored font, so that the 31 found below can only have come from the text
        // box.
        window.fontEditor->setValue(small);

        window.input.click(QPointF(100, 150));
        window.input.click(QPointF(300, 150), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(window.scene()->selectedItems().size(), 2);
        // Only the text box declares a font: the tool bar takes it from there.
        QCOMPARE(window.fontEditor->value().value<QFont>().pointSize(), 31);
        // The font button is shown although one of the two items has no font.
        QCOMPARE(window.toolbarWidgets(), (QList<QWidget *>{window.colorBtn, window.sizeWidget, window.formatTextBtn}));
    }

    void colourChangeGoesToTheSelection()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto first = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        auto second = window.draw(window.ellipseBtn, QPointF(300, 100), QPointF(400, 200));
        // Stays unselected and shows that changes do not reach other items, not even of the same
        // class.
        auto third = window.draw(window.boxBtn, QPointF(500, 100), QPointF(600, 200));
        QVERIFY(first && second && third);

        window.input.click(QPointF(100, 150));
        // Box and ellipse are of different classes, so the change has to work for a mixed
        // selection.
        window.input.click(QPointF(300, 150), Qt::LeftButton, Qt::ControlModifier);
        window.colorBtn->setColor(QColor(255, 255, 0));
        QCOMPARE(first->property("color").value<QColor>(), QColor(255, 255, 0));
        QCOMPARE(second->property("color").value<QColor>(), QColor(255, 255, 0));
        QCOMPARE(third->property("color").value<QColor>(), QColor(255, 0, 0));

        // Red and position 5 were the starting values of all three items; the third keeps both.
        window.widthSlider->setValue(9);
        QCOMPARE(sliderPosition(first->property("size")), 9.0);
        QCOMPARE(sliderPosition(second->property("size")), 9.0);
        QCOMPARE(sliderPosition(third->property("size")), 5.0);
    }

    void colourChangeWithoutSelectionIsForTheNextItem()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // A new item is not selected, so the colour change below has no item to go to.
        auto existing = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(existing);
        window.colorBtn->setColor(QColor(0, 128, 128));
        QCOMPARE(existing->property("color").value<QColor>(), QColor(255, 0, 0));
        auto next = window.draw(window.boxBtn, QPointF(300, 100), QPointF(400, 200));
        QVERIFY(next);
        // The colour was kept in the editor and is used by the box drawn after it.
        QCOMPARE(next->property("color").value<QColor>(), QColor(0, 128, 128));
    }

    void numberSelectorIgnoresTheSelectionButEditsIt()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
        setNumber(window, 7);
        window.input.click(QPointF(200, 200));
        // Delivers the value-used event now; left pending, it would move the selector on after the
        // next number has been typed.
        QCoreApplication::processEvents();
        auto circle = qobject_cast<NumberedItem *>(window.snapshotCanvas->stackingOrder().value(0)->toGraphicsObject());
        QVERIFY(circle);
        QCOMPARE(circle->number(), 7);
        // The circle is not selected yet, so it stays at 7 and the two numbers differ.
        setNumber(window, 3);

        // Pressing on the existing circle selects it, even though the numbered tool creates its
        // items on a press.
        window.input.click(QPointF(200, 200));
        QVERIFY(circle->isSelected());
        // Colour and size are loaded from a selection, but the number is not: the selector keeps 3
        // while the circle has 7.
        QCOMPARE(window.numberSelector()->number(), 3);
        QCOMPARE(circle->number(), 7);

        setNumber(window, 5);
        // The other direction does work: a number typed while the circle is selected goes to it.
        QCOMPARE(circle->number(), 5);
    }

    void undeclaredPropertiesAreNotAdded()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(box);
        QFont font;
        font.setPointSize(40);
        // The null entry has to be skipped. The box has no font, and setting one with
        // setProperty() would add a dynamic property.
        window.toolkit->updateItemsPropertyValue({box, nullptr}, "font", font);
        // opacity is a property that comes with QGraphicsObject, so it exists on the box. It still
        // has to stay at 1.0, as only the properties the items declare themselves may be set this
        // way.
        window.toolkit->updateItemsPropertyValue({box}, "opacity", 0.25);
        QVERIFY(!box->property("font").isValid());
        QCOMPARE(box->opacity(), 1.0);
        // The same call with a declared property goes through, so the checks above do not pass
        // merely because nothing is ever set.
        window.toolkit->updateItemsPropertyValue({box}, "color", QColor(1, 2, 3));
        QCOMPARE(box->property("color").value<QColor>(), QColor(1, 2, 3));
    }
};

QTEST_MAIN(VistrelGraphicsToolkitTest)
#include "vistrelgraphicstoolkittest.moc"
