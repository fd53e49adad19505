// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "boxtextgraphicsitem.h"
#include "handlegraphicsitem.h"
#include "itemtesthelpers.h"
#include "textgraphicsitem.h"
#include "viewdriver.h"
#include "xdotool.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPen>
#include <QScreen>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace
{
// The height of one empty line depends on the font in use, so it is measured on a fresh box and
// not written down as a number. It holds for boxes that keep the default font.
double emptyTextHeight()
{
    BoxTextGraphicsItem probe;
    return probe.textItem()->boundingRect().height();
}

// A scene point on the first line of a box's text, behind its end.
QPointF insideText(const BoxTextGraphicsItem &box)
{
    // Needs a box that already has its shape: the text width is set from the rectangle, so the
    // right edge of these bounds is the edge of the text column and not the end of the words.
    const QRectF bounds = box.textItem()->boundingRect();
    return box.textItem()->mapToScene(QPointF(bounds.width() - 6, 10));
}
}

// Checks the box's rectangle, its text item and the rules between them: the rectangle sets the
// text's position and width, and the text sets the least height of the rectangle. Tests of
// geometry and properties use a bare item. Those about focus and typing need a shown view, and
// textArrivingOtherwiseGrowsTheBox() also works with the real pointer and reads the screen back,
// so it depends on the window being visible.
class BoxTextGraphicsItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void smallDragGetsMinimumSize();
    void textFollowsRectangle();
    void colorAlwaysGivesWidthSeven();
    void propertiesByName();
    void fontGrowsCreatedBox();
    void typingGrowsBoxAndDeletingKeepsIt();
    void textArrivingOtherwiseGrowsTheBox_data();
    void textArrivingOtherwiseGrowsTheBox();
    void clickIntoTextDeselects();
    void copyKeepsTextAndFont();
    void newBoxTypesAtOnce();
    void render();
};

void BoxTextGraphicsItemTest::construction()
{
    BoxTextGraphicsItem box;
    TextGraphicsItem *text = box.textItem();
    QVERIFY(text);
    QCOMPARE(text->parentItem(), box.shapeItem());
    QCOMPARE(text->textInteractionFlags(), Qt::TextEditable | Qt::TextSelectableByKeyboard);
    QCOMPARE(text->defaultTextColor(), QColor(69, 70, 68));
    QVERIFY(text->toPlainText().isEmpty());
    // The focus is requested already, before the box is in a scene.
    QCOMPARE(box.focusItem(), text);
    QCOMPARE(box.handles().size(), 4);
    QVERIFY(box.isDynamicShape());

    // The text colour does not follow the box's.
    box.setColor(Qt::red);
    QCOMPARE(text->defaultTextColor(), QColor(69, 70, 68));
}

void BoxTextGraphicsItemTest::smallDragGetsMinimumSize()
{
    BoxTextGraphicsItem box;
    box.createShape(QPointF(100, 100), QPointF(130, 110));
    QVERIFY(box.isCreated());
    // The drag is only 30 by 10. The width is raised to 50, and the height to one empty line plus
    // 18, which is 9 above the text and 9 below it.
    QCOMPARE(box.rect(), QRectF(100, 100, 50, emptyTextHeight() + 18));
    QCOMPARE(box.handles().at(3)->pos(), box.rect().bottomRight());

    // Degenerate drags are refused like a box's.
    BoxTextGraphicsItem line;
    line.createShape(QPointF(100, 100), QPointF(130, 100));
    QVERIFY(line.isCreated());
    // A drag without height leaves the rectangle null, with no minimum size applied, although the
    // box counts as created.
    QCOMPARE(line.rect(), QRectF());
}

void BoxTextGraphicsItemTest::textFollowsRectangle()
{
    BoxTextGraphicsItem box;
    box.createShape(QPointF(200, 150), QPointF(40, 20));
    // Dragged from the bottom right to the top left, so the corners have to be put in order first:
    // 200 - 40 = 160 wide and 150 - 20 = 130 high.
    QCOMPARE(box.rect(), QRectF(40, 20, 160, 130));
    QCOMPARE(box.textItem()->pos(), QPointF(49, 29));
    // The text starts 9 inside the corner, but its width is the box's less 20: 160 - 20 = 140,
    // which leaves 11 free on the right.
    QCOMPARE(box.textItem()->textWidth(), 140.0);
    QVERIFY(box.textItem()->isVisible());

    box.updateRect(QRectF(10, 10, 300, 5));
    // A height of 5 is too little for the text and is raised, while the width and the top left
    // corner are kept as given.
    QCOMPARE(box.rect(), QRectF(10, 10, 300, emptyTextHeight() + 18));
    QCOMPARE(box.textItem()->pos(), QPointF(19, 19));
    QCOMPARE(box.textItem()->textWidth(), 280.0);
    // The larger of the rectangle's own height and the text's height plus 18 is returned.
    QCOMPARE(box.getBoundedHeight(QRectF(0, 0, 10, 500)), 500.0);
    QCOMPARE(box.getBoundedHeight(QRectF(0, 0, 10, 1)), emptyTextHeight() + 18);
}

void BoxTextGraphicsItemTest::colorAlwaysGivesWidthSeven()
{
    BoxTextGraphicsItem box;
    box.setColor(Qt::blue);
    QCOMPARE(box.shapeItem()->pen().widthF(), 7.0);
    QCOMPARE(box.shapeItem()->pen().color(), QColor(Qt::blue));
    QCOMPARE(box.shapeItem()->pen().joinStyle(), Qt::RoundJoin);
    QCOMPARE(box.shapeItem()->brush(), QBrush(QColor(255, 255, 255, 255)));

    box.setProperty("size", ItemTest::sliderSize(9));
    // The size does change the line width, but only until the next setColor(), which puts it back
    // to 7 from either side: from 12 here and from the smallest size below. Code that sets both
    // has to set the colour first.
    QCOMPARE(box.shapeItem()->pen().widthF(), 12.0);
    box.setColor(Qt::blue);
    QCOMPARE(box.shapeItem()->pen().widthF(), 7.0);
    box.setProperty("size", ItemTest::sliderSize(1));
    box.setColor(Qt::green);
    QCOMPARE(box.shapeItem()->pen().widthF(), 7.0);
    QCOMPARE(box.shapeItem()->pen().color(), QColor(Qt::green));
    QCOMPARE(box.color(), QColor(Qt::green));
}

void BoxTextGraphicsItemTest::propertiesByName()
{
    BoxTextGraphicsItem box;
    QList<int> types;
    // The order of the names is compared too: the font comes after the colour and the size.
    QCOMPARE(ItemTest::editableProperties(box, &types), QByteArrayList({"color", "size", "font"}));
    QCOMPARE(types, QList<int>({QMetaType::QColor, qMetaTypeId<Scale>(), QMetaType::QFont}));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(15);
    QVERIFY(box.setProperty("font", font));
    QCOMPARE(box.property("font").value<QFont>(), font);
    QCOMPARE(box.textItem()->font(), font);

    std::unique_ptr<QObject> made(BoxTextGraphicsItem::staticMetaObject.newInstance());
    QVERIFY(qobject_cast<BoxTextGraphicsItem *>(made.get()));
}

void BoxTextGraphicsItemTest::fontGrowsCreatedBox()
{
    QFont large;
    large.setPointSize(40);

    BoxTextGraphicsItem pending;
    pending.setFont(large);
    QCOMPARE(pending.textItem()->font(), large);
    // Before createShape() a new font is only stored. It must not give the box a rectangle.
    QCOMPARE(pending.rect(), QRectF());

    BoxTextGraphicsItem box;
    box.textItem()->setPlainText(QStringLiteral("note"));
    box.createShape(QPointF(10, 10), QPointF(200, 20));
    const double before = box.rect().height();
    box.setFont(large);
    QVERIFY(box.rect().height() > before);
    // The larger font makes the text taller, and the box has to follow at once, without another
    // updateRect() from the caller. Its width stays at 200 - 10 = 190.
    QCOMPARE(box.rect().height(), box.textItem()->boundingRect().height() + 18);
    QCOMPARE(box.rect().width(), 190.0);
    QCOMPARE(box.handles().at(3)->pos(), box.rect().bottomRight());
}

void BoxTextGraphicsItemTest::typingGrowsBoxAndDeletingKeepsIt()
{
    ViewDriver driver;
    auto *box = new BoxTextGraphicsItem;
    box->setColor(Qt::red);
    box->createShape(QPointF(100, 100), QPointF(220, 110));
    driver.scene.addItem(box);
    QVERIFY(driver.show());
    const QRectF start = box->rect();

    driver.input.click(insideText(*box));
    QTRY_VERIFY(box->textItem()->hasFocus());

    // The box is 120 wide and its text column 100, so these words wrap and need more height.
    QTest::keyClicks(&driver.view, QStringLiteral("several words that need a few lines in this narrow box"));
    QCOMPARE(box->textItem()->toPlainText(), QStringLiteral("several words that need a few lines in this narrow box"));
    const QRectF grown = box->rect();
    QVERIFY(grown.height() > start.height());
    QCOMPARE(grown.height(), box->textItem()->boundingRect().height() + 18);
    // The box grows downwards only: its top left corner and its width are fixed, and the bottom
    // handles follow.
    QCOMPARE(grown.topLeft(), start.topLeft());
    QCOMPARE(grown.width(), start.width());
    QCOMPARE(box->handles().at(2)->pos(), grown.bottomLeft());

    // The text has 54 characters, so 60 presses are sure to empty it. The surplus ones act on an
    // empty text and must change nothing.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(&driver.view, Qt::Key_Backspace);
    }
    QVERIFY(box->textItem()->toPlainText().isEmpty());
    // Text can only push the rectangle larger. Deleting it does not shrink the box again.
    QCOMPARE(box->rect(), grown);
}

void BoxTextGraphicsItemTest::textArrivingOtherwiseGrowsTheBox_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("set through the API") << "api";
    QTest::newRow("inserted at the text cursor") << "cursor";
    QTest::newRow("pasted from the text's context menu") << "menu";
}

void BoxTextGraphicsItemTest::textArrivingOtherwiseGrowsTheBox()
{
    QFETCH(QString, road);
    const QString words = QStringLiteral("several words that need a few lines in this narrow box");
    ViewDriver driver;
    driver.view.setWindowFlag(Qt::WindowStaysOnTopHint); // the screen is read back
    auto *box = new BoxTextGraphicsItem;
    box->setColor(QColor(220, 0, 0));
    box->createShape(QPointF(100, 100), QPointF(220, 110));
    driver.scene.addItem(box);
    QVERIFY(driver.show());
    const QRectF start = box->rect();
    // Scene point to viewport to screen. Both the real pointer and the screen grabs work in global
    // coordinates.
    const auto global = [&driver](const QPointF &scenePoint) {
        return driver.view.viewport()->mapToGlobal(driver.view.mapFromScene(scenePoint));
    };

    if (road == QLatin1String("api")) {
        box->textItem()->setPlainText(words);
    } else if (road == QLatin1String("cursor")) {
        box->textItem()->textCursor().insertText(words);
    } else if (road == QLatin1String("menu")) {
        // Has to happen before the right click: the menu enables its Paste entry according to the
        // clipboard when it is built.
        QGuiApplication::clipboard()->setText(words);
        // The menu runs its own event loop: its Paste entry is clicked from there.
        QTimer menuWatch;
        menuWatch.setInterval(50);
        connect(&menuWatch, &QTimer::timeout, &menuWatch, [&] {
            // Null until the menu has opened, in which case the next timeout looks again.
            auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            // Stopped before the click, so that a further timeout cannot click a second time while
            // the menu is still closing.
            menuWatch.stop();
            const auto actions = menu->actions();
            for (QAction *action : actions) {
                // The action's text can hold a mnemonic's ampersand and a shortcut after the name,
                // so the ampersand is removed and only the beginning compared.
                if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste"))) {
                    Xdotool::click(menu->mapToGlobal(menu->actionGeometry(action).center()));
                    return;
                }
            }
            // Reached when there is no Paste entry. Closing the menu ends its event loop, so the
            // test fails on the missing text and does not hang.
            menu->close();
        });
        menuWatch.start();
        Xdotool::click(global(insideText(*box)), 3);
        // The click comes from outside the process and arrives later as an event, so the result
        // has to be waited for.
        QTRY_COMPARE(box->textItem()->toPlainText(), words);
    }

    QCOMPARE(box->textItem()->toPlainText(), words);
    const QRectF grown = box->rect();
    // The margin of 10 matters for the last check. The outline is 7 wide and reaches 3.5 above the
    // new bottom, so the old bottom is well clear of it.
    QVERIFY(grown.height() > start.height() + 10);
    QCOMPARE(grown.height(), box->textItem()->boundingRect().height() + 18);
    QCOMPARE(grown.topLeft(), start.topLeft());
    QCOMPARE(box->handles().at(2)->pos(), grown.bottomLeft());

    // On screen the outline has moved down with the text.
    const double x = grown.right() - 6;
    // Reads what was really painted, so a box that changed its rectangle without a proper repaint
    // fails here. The repaint comes later, hence the waiting; once it is there, the old position
    // below can be read directly.
    QTRY_COMPARE(
        driver.view.screen()->grabWindow(0, global(QPointF(x, grown.bottom())).x(), global(QPointF(x, grown.bottom())).y(), 1, 1).toImage().pixelColor(0, 0),
        QColor(220, 0, 0));
    const QPoint oldBottom = global(QPointF(x, start.bottom()));
    QCOMPARE(driver.view.screen()->grabWindow(0, oldBottom.x(), oldBottom.y(), 1, 1).toImage().pixelColor(0, 0), QColor(Qt::white));
}

void BoxTextGraphicsItemTest::clickIntoTextDeselects()
{
    ViewDriver driver;
    auto *box = new BoxTextGraphicsItem;
    box->setColor(Qt::red);
    box->createShape(QPointF(100, 100), QPointF(300, 200));
    box->textItem()->setPlainText(QStringLiteral("hello"));
    driver.scene.addItem(box);
    QVERIFY(driver.show());
    QSignalSpy deselected(box, &BoxTextGraphicsItem::itemDeselected);

    // The outline selects the box.
    driver.input.click(QPointF(100, 150));
    QVERIFY(box->isSelected());
    QVERIFY(box->handles().first()->isVisible());
    QVERIFY(!box->textItem()->hasFocus());

    // A click into the text starts typing and takes the box out of the selection.
    driver.input.click(insideText(*box));
    QTRY_VERIFY(box->textItem()->hasFocus());
    QVERIFY(!box->isSelected());
    // The signal goes with the text taking the focus. Deselecting through setSelected() further
    // down does not emit it, so the count stays at 1 until the end.
    QCOMPARE(deselected.count(), 1);
    for (const HandleGraphicsItem *handle : box->handles()) {
        QVERIFY(!handle->isVisible());
    }
    QTest::keyClicks(&driver.view, QStringLiteral(" world"));
    QCOMPARE(box->textItem()->toPlainText(), QStringLiteral("hello world"));

    // Selecting the box again ends the typing.
    driver.input.click(QPointF(300, 150));
    QVERIFY(box->isSelected());
    QVERIFY(!box->textItem()->hasFocus());
    box->setSelected(false);
    box->setSelected(true);
    // Selecting the box again must not hand the focus back to the text.
    QVERIFY(!box->textItem()->hasFocus());
    QCOMPARE(deselected.count(), 1);
}

void BoxTextGraphicsItemTest::copyKeepsTextAndFont()
{
    QGraphicsScene scene;
    auto *source = new BoxTextGraphicsItem;
    source->setColor(QColor(20, 40, 200));
    // Set after the colour, because setColor() would put the line width back to 7.
    source->setProperty("size", ItemTest::sliderSize(7));
    QFont font;
    font.setPointSize(20);
    source->setFont(font);
    source->createShape(QPointF(50, 60), QPointF(250, 100));
    source->textItem()->setPlainText(QStringLiteral("abc"));
    scene.addItem(source);
    source->moveBy(10, 20);

    std::unique_ptr<VistrelGraphicsItem> copied(source->copy());
    auto *copy = qobject_cast<BoxTextGraphicsItem *>(copied.get());
    QVERIFY(copy);
    QVERIFY(!copy->scene());
    QCOMPARE(copy->textItem()->toPlainText(), QStringLiteral("abc"));
    QCOMPARE(copy->font(), font);
    QCOMPARE(copy->color(), QColor(20, 40, 200));
    // Slider 7 gives 8.5. A copy that applied the colour last would end up with 7.
    QCOMPARE(copy->shapeItem()->pen().widthF(), 8.5);
    QCOMPARE(copy->pos(), QPointF(0, 0));
    // The source's move is built into the copy's rectangle, and the copy itself stays at (0, 0).
    // Taking over both the position and the moved rectangle would shift the box twice.
    QCOMPARE(copy->rect(), source->rect().translated(10, 20));
    QCOMPARE(copy->textItem()->textWidth(), source->textItem()->textWidth());

    // Only the plain text travels.
    std::unique_ptr<BoxTextGraphicsItem> fresh(source->getNewInstance());
    QCOMPARE(fresh->textItem()->toPlainText(), QStringLiteral("abc"));
    // getNewInstance() gives a box without a shape or a colour, so copy() has to add those itself.
    QVERIFY(!fresh->isCreated());
    QVERIFY(!fresh->color().isValid());
}

void BoxTextGraphicsItemTest::newBoxTypesAtOnce()
{
    ViewDriver driver;
    QVERIFY(driver.show());
    auto *box = new BoxTextGraphicsItem;
    QSignalSpy deselected(box, &BoxTextGraphicsItem::itemDeselected);
    box->setColor(Qt::red);
    box->createShape(QPointF(10, 10), QPointF(100, 50));
    QCOMPARE(deselected.count(), 0);

    // The focus asked for at construction is taken once the box is in the shown scene.
    driver.scene.addItem(box);
    // Checked without waiting: the focus is taken within addItem(). The view is shown beforehand
    // because a scene that is not active cannot give its items the input focus.
    QVERIFY(box->textItem()->hasFocus());
    // Emitted although the box was never selected, so a listener must not take the signal as proof
    // of an earlier selection.
    QCOMPARE(deselected.count(), 1);
    QTest::keyClicks(&driver.view, QStringLiteral("abc"));
    QCOMPARE(box->textItem()->toPlainText(), QStringLiteral("abc"));

    // The cursor keys move the text cursor.
    QTest::keyClick(&driver.view, Qt::Key_Left);
    QTest::keyClick(&driver.view, Qt::Key_Left);
    QTest::keyClicks(&driver.view, QStringLiteral("X"));
    QTest::keyClick(&driver.view, Qt::Key_End);
    QTest::keyClicks(&driver.view, QStringLiteral("Y"));
    // Two steps left from the end of "abc" put the cursor behind the a, so X gives "aXbc"; End
    // then moves behind the c for the Y.
    QCOMPARE(box->textItem()->toPlainText(), QStringLiteral("aXbcY"));
}

void BoxTextGraphicsItemTest::render()
{
    QGraphicsScene scene;
    auto *box = new BoxTextGraphicsItem;
    box->setColor(QColor(220, 0, 0));
    box->createShape(QPointF(40, 30), QPointF(200, 130));
    scene.addItem(box);

    const QColor background(0, 0, 100);
    const QImage image = ItemTest::render(scene, QSize(260, 180), background);
    QCOMPARE(image.pixelColor(120, 80), QColor(Qt::white));
    QCOMPARE(image.pixelColor(40, 80), QColor(220, 0, 0));
    // The line is 7 wide and centred on the top edge at y = 30, so it covers 26.5 to 33.5 and
    // includes 32.
    QCOMPARE(image.pixelColor(120, 32), QColor(220, 0, 0));
    QCOMPARE(image.pixelColor(10, 10), background);
    QCOMPARE(image.pixelColor(250, 170), background);
}

QTEST_MAIN(BoxTextGraphicsItemTest)

#include "boxtextgraphicsitemtest.moc"
