// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "handlegraphicsitem.h"
#include "itemtext.h"
#include "toolkitwindow.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTextCursor>

#include <functional>

namespace
{
// Drives the snapshot canvas with simulated mouse and key input in a toolkit window, then checks
// the scene, the annotations it holds and the pixels on the screen. The pixel tests take one image
// of the canvas as the screen shows it and one of the same scene painted whole by a fresh plain
// view, and compare the two; where the canvas veils its area beyond the picture, the veil is first
// computed onto the plain image. Each test builds its own window or canvas, so no scene or
// selection carries over from one test to the next.
QGraphicsPixmapItem *background(const ToolkitWindow &window)
{
    const QList<QGraphicsItem *> items = window.scene()->items();
    for (QGraphicsItem *item : items) {
        if (auto pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(item)) {
            return pixmap;
        }
    }
    return nullptr;
}

// A picture whose every pixel differs from its neighbours, so a block mean
// or a shifted pixel shows.
QPixmap patternPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Red alone already separates a pixel from all eight neighbours: it changes by 7 per
            // column and 3 per row, modulo 256, so by 10 or 4 along the diagonals. Pixel (10, 20)
            // gets red 70 + 60 = 130, green 100 + 100 = 200 and blue 200 + 220 = 420, which wraps
            // to 164.
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * x + y * 5) % 256, (x * y + 11 * y) % 256));
        }
    }
    return QPixmap::fromImage(image);
}

// The canvas's viewport as the screen shows it.
QImage canvasOnScreen(const ToolkitWindow &window)
{
    // Pending paint events have to run first, or the grab would read the state before the last
    // change.
    QCoreApplication::processEvents();
    QWidget *viewport = window.snapshotCanvas->viewport();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    // This reads the screen itself and not a new rendering, so areas the canvas failed to repaint
    // stay visible in the result. Both sides of a comparison are converted to RGB32, because
    // images of different formats do not compare equal.
    return viewport->screen()->grabWindow(0, origin.x(), origin.y(), viewport->width(), viewport->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The canvas's scene painted whole by a plain view of the same size and area.
QImage plainViewOf(const ToolkitWindow &window)
{
    QGraphicsView view(window.scene());
    // The view's own rectangle is copied, not the scene's: the canvas may show a wider area than
    // the scene rectangle, and the plain view has to cover the same one.
    view.setSceneRect(window.snapshotCanvas->sceneRect());
    view.setFrameShape(QFrame::NoFrame);
    // Without frame and scroll bars the viewport fills the whole widget, so the resize below gives
    // it exactly the size of the canvas's viewport. The scroll position is not copied: the two
    // images line up only while the whole area fits into the view.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setRenderHints(window.snapshotCanvas->renderHints());
    // When the area is smaller than the viewport, the alignment decides where it lies; a different
    // one would shift every pixel.
    view.setAlignment(window.snapshotCanvas->alignment());
    view.resize(window.snapshotCanvas->viewport()->size());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        // A null image stands for a view that never appeared. It cannot pass for a match, as its
        // size differs from that of any real grab.
        return QImage();
    }
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
}

namespace
{
// Where the canvas shows its area outside the picture, the screen shows what a
// plain view paints there veiled in the canvas's grey; on the picture, what
// the plain view paints. The first pixel that is not so, as text.
QString veiledOutside(const QImage &shown, const QImage &plain, const QRect &picture)
{
    // This has to come before the loops, which read both images at the same coordinates and would
    // leave the smaller one.
    if (shown.size() != plain.size()) {
        return QStringLiteral("sizes differ");
    }
    const auto veiled = [](int channel) {
        // Lays grey 180 with an alpha of 160 over a channel, in whole numbers. Black becomes 28800
        // / 255 = 112 and white 53025 / 255 = 207, while 180 stays 180, so the scene's grey
        // background looks the same with or without the veil.
        return (channel * (255 - 160) + 180 * 160) / 255;
    };
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor seen(shown.pixel(x, y));
            const QColor painted(plain.pixel(x, y));
            const bool onPicture = picture.contains(x, y);
            const QColor expected = onPicture ? painted : QColor(veiled(painted.red()), veiled(painted.green()), veiled(painted.blue()));
            // Two steps per channel are allowed for, since the painter may round the blend
            // differently from the integer division above. The allowance holds on the picture too.
            if (qAbs(seen.red() - expected.red()) > 2 || qAbs(seen.green() - expected.green()) > 2 || qAbs(seen.blue() - expected.blue()) > 2) {
                return QStringLiteral("at %1, %2 (%3 the picture): %4 instead of %5")
                    .arg(x)
                    .arg(y)
                    .arg(onPicture ? QStringLiteral("on") : QStringLiteral("outside"), seen.name(), expected.name());
            }
        }
    }
    // An empty text means that every pixel matched; callers test for that and print anything else
    // as the failure message.
    return QString();
}

// Draws an annotation and edits it until a part of it lies beyond the picture; returns it.
using BeyondThePicture = std::function<VistrelGraphicsItem *(ToolkitWindow &window)>;
}
// The macro specialises a template of Qt's, which has to happen at global scope, so the unnamed
// namespace is closed before it and opened again after it. Without the declaration the function
// type could not be stored in a test data column.
Q_DECLARE_METATYPE(BeyondThePicture)

namespace
{
const QRectF picture400x300(0, 0, 400, 300);
}

// Qt Test calls the private slots one by one. A slot whose name ends in _data runs before its
// namesake and fills the table from which QFETCH takes the values, one run of the test per row.
class SnapshotCanvasTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Points the standard paths at separate test locations before any window is made, so that
        // what is stored through them does not mix with the user's own files.
        QStandardPaths::setTestModeEnabled(true);
    }

    void setPixmapShowsTheImageInANewScene()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // The box gives the old scene an annotation, so the checks below also show that nothing of
        // it reaches the new scene.
        QVERIFY(window.draw(window.boxBtn, QPointF(10, 10), QPointF(50, 50)));
        QGraphicsScene *oldScene = window.scene();
        // The spy has to be attached before the new picture is set. The count is read with no
        // event loop in between, so the old scene must be deleted within setPixmap itself and not
        // later; from then on oldScene dangles and may not be used.
        QSignalSpy destroyed(oldScene, &QObject::destroyed);

        QPixmap image(300, 200);
        image.fill(Qt::blue);
        window.snapshotCanvas->setPixmap(image);

        QCOMPARE(destroyed.count(), 1);
        QGraphicsScene *scene = window.scene();
        QVERIFY(scene);
        QCOMPARE(scene->parent(), window.snapshotCanvas);
        QCOMPARE(scene->sceneRect(), QRectF(0, 0, 300, 200));
        QCOMPARE(window.snapshotCanvas->sceneRect(), QRectF(0, 0, 300, 200));
        QCOMPARE(scene->backgroundBrush().style(), Qt::SolidPattern);
        QCOMPARE(scene->backgroundBrush().color(), QColor(180, 180, 180, 255));
        QCOMPARE(scene->items().size(), 1);
        QVERIFY(window.snapshotCanvas->stackingOrder().isEmpty());

        QGraphicsPixmapItem *pixmapItem = background(window);
        QVERIFY(pixmapItem);
        QCOMPARE(pixmapItem->pixmap().size(), QSize(300, 200));
        QCOMPARE(pixmapItem->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(pixmapItem->zValue(), 0.0);
        // With no flags set the picture can be neither selected nor moved, so a click on it counts
        // as a click beside the annotations.
        QCOMPARE(int(pixmapItem->flags()), 0);
        // The cast also accepts a subclass of the drop shadow effect, so the canvas is free to use
        // a specialised one as long as colour, offset and radius are these.
        auto shadow = qobject_cast<QGraphicsDropShadowEffect *>(pixmapItem->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->color(), QColor(63, 63, 63, 220));
        QCOMPARE(shadow->offset(), QPointF(0, 0));
        QCOMPARE(shadow->blurRadius(), 20.0);
    }

    // The canvas repaints only what changes and leaves out what the opaque
    // picture and items cover; after drags the screen still shows every pixel
    // a plain view paints.
    void dragsShowWhatAPlainViewShows_data()
    {
        QTest::addColumn<bool>("boxBelow");
        QTest::addColumn<bool>("pixelate");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QPointF>("grip");
        QTest::addColumn<QPointF>("shift");
        // The grip must hit the item that is to move. A box is gripped on its outline: here (25,
        // 100) is the middle of the top edge, which runs from -50 to 100.
        QTest::addRow("box across the picture's edge") << false << false << QRectF(-50, 100, 150, 100) << QPointF(25, 100) << QPointF(37, 23);
        QTest::addRow("Pixelate across the picture's edge") << false << true << QRectF(-40, -30, 150, 120) << QPointF(50, 40) << QPointF(41, 17);
        QTest::addRow("Pixelate inside the picture") << false << true << QRectF(50, 50, 200, 150) << QPointF(150, 120) << QPointF(33, 21);
        QTest::addRow("Pixelate over a box") << true << true << QRectF(60, 60, 120, 90) << QPointF(100, 100) << QPointF(45, 38);
        // The box below spans (40, 40) to (140, 120) and the Pixelate area starts at x = 60. The
        // grip (40, 70) lies on the box's left edge and outside the area, so the press reaches the
        // box and not the item on top of it.
        QTest::addRow("box out of a Pixelate area") << true << false << QRectF(60, 60, 120, 90) << QPointF(40, 70) << QPointF(-30, 25);
    }

    // Compares the screen after a drag, made up of many partial repaints, with two whole
    // renderings: the canvas's own for the full viewport, and a plain view's for the part on the
    // picture.
    void dragsShowWhatAPlainViewShows()
    {
        QFETCH(bool, boxBelow);
        QFETCH(bool, pixelate);
        QFETCH(QRectF, area);
        QFETCH(QPointF, grip);
        QFETCH(QPointF, shift);
        ToolkitWindow window;
        window.snapshotCanvas->setPixmap(patternPicture(QSize(400, 300)));
        QVERIFY(window.showAndActivate());
        VistrelGraphicsItem *box = nullptr;
        if (boxBelow) {
            box = window.draw(window.boxBtn, QPointF(40, 40), QPointF(140, 120));
            QVERIFY(box);
            // A click beside it deselects it, so the next press draws.
            window.input.click(QPointF(390, 290));
        }
        // Drawn from the corner that lies on the picture, off the box.
        VistrelGraphicsItem *item = window.draw(pixelate || boxBelow ? window.pixelateBtn : window.boxBtn, area.bottomRight(), area.topLeft());
        QVERIFY(item);
        // With a box below, a box row drags that box out from under the area.
        VistrelGraphicsItem *dragged = boxBelow && !pixelate ? box : item;
        // The image is not used. The call lets the first full paint finish, so that the drag which
        // follows is shown by incremental repaints only.
        canvasOnScreen(window);
        window.input.drag(grip, grip + shift, 12);
        // A newly drawn item has its position at (0, 0) and keeps its place in its own geometry,
        // so after the drag the position equals the distance moved.
        QCOMPARE(dragged->pos(), shift);
        QTest::qWait(50);
        const QImage shown = canvasOnScreen(window);
        const QImage plain = plainViewOf(window);
        QVERIFY(!plain.isNull());
        // On the picture, what a plain view paints; beyond it, where the
        // canvas veils what lies outside, what the canvas paints afresh.
        const QRect picture(window.snapshotCanvas->mapFromScene(QPointF(0, 0)), QSize(400, 300));
        // grab() paints the whole viewport anew, while the screen holds what the single repaints
        // left behind; a stale strip along the item's path would make the two differ.
        const QImage repainted = window.snapshotCanvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, repainted);
        QCOMPARE(shown.copy(picture), plain.copy(picture));
        // The grey around the picture is there.
        QCOMPARE(QColor(shown.pixel(2, 2)), QColor(180, 180, 180));
    }

    // An annotation beyond the picture widens the canvas's view to it, where
    // it shows veiled; the final picture stays the picture's rectangle. Once
    // the edit is undone the view is the picture's again.
    void annotationBeyondThePictureIsShownVeiled_data()
    {
        QTest::addColumn<BeyondThePicture>("edit");
        // The click on the left edge selects the box so that the arrow keys move it. At 2 units a
        // press, 20 presses move it by 40 and take its right edge from 390 to 430, beyond the
        // picture's 400.
        QTest::newRow("box moved beyond the right edge with the keys") << BeyondThePicture([](ToolkitWindow &window) {
            VistrelGraphicsItem *box = window.draw(window.boxBtn, QPointF(300, 100), QPointF(390, 200));
            window.input.click(QPointF(300, 150));
            for (int i = 0; i < 20; ++i) {
                window.input.key(Qt::Key_Right);
            }
            return box;
        });
        // Gripped on its top edge, the box moves up by 35, which takes that edge from y = 10 to y
        // = -25.
        QTest::newRow("box dragged beyond the top") << BeyondThePicture([](ToolkitWindow &window) {
            VistrelGraphicsItem *box = window.draw(window.boxBtn, QPointF(100, 10), QPointF(200, 80));
            window.input.drag(QPointF(150, 10), QPointF(150, -25));
            return box;
        });
        QTest::newRow("copy pasted beyond the left edge") << BeyondThePicture([](ToolkitWindow &window) {
            window.draw(window.boxBtn, QPointF(5, 40), QPointF(80, 120));
            window.input.click(QPointF(5, 80));
            window.input.key(Qt::Key_C, Qt::ControlModifier);
            window.input.key(Qt::Key_V, Qt::ControlModifier);
            // The pasted copy is the item under test, not the box drawn first. The newest item
            // comes last in the stacking order.
            return qobject_cast<VistrelGraphicsItem *>(window.snapshotCanvas->stackingOrder().last()->toGraphicsObject());
        });
        QTest::newRow("text box grown by a larger font") << BeyondThePicture([](ToolkitWindow &window) {
            VistrelGraphicsItem *text = window.draw(window.textBtn, QPointF(50, 230), QPointF(250, 280));
            QTest::keyClicks(window.snapshotCanvas, QStringLiteral("one two"));
            window.input.click(QPointF(50, 250));
            // The editor's current font is taken as the base, so the update changes nothing but
            // the point size.
            QFont large = window.fontEditor->value().value<QFont>();
            large.setPointSize(40);
            window.snapshotCanvas->updateItemProperty(QStringLiteral("font"), large);
            return text;
        });
        // The box starts with its bottom edge at 280, so it has to grow by more than 20 to leave
        // the picture, which ends at 300. The six lines are typed straight after drawing, while
        // the text has the keyboard.
        QTest::newRow("typing grows a text box beyond the bottom") << BeyondThePicture([](ToolkitWindow &window) {
            VistrelGraphicsItem *text = window.draw(window.textBtn, QPointF(50, 240), QPointF(250, 280));
            for (int line = 0; line < 6; ++line) {
                QTest::keyClicks(window.snapshotCanvas, QStringLiteral("line"));
                window.input.key(Qt::Key_Return);
            }
            return text;
        });
    }
    // Runs one edit, then checks in turn the widened view, the veiled pixels, the unchanged final
    // picture and the way back after an undo.
    void annotationBeyondThePictureIsShownVeiled()
    {
        QFETCH(BeyondThePicture, edit);
        ToolkitWindow window;
        window.snapshotCanvas->setPixmap(patternPicture(picture400x300.size().toSize()));
        QVERIFY(window.showAndActivate());
        SnapshotCanvas *canvas = window.snapshotCanvas;
        QCOMPARE(canvas->sceneRect(), picture400x300);

        VistrelGraphicsItem *item = edit(window);
        QVERIFY(item);
        // Guards the test itself: if an edit left its item inside the picture, the checks that
        // follow would have nothing to show.
        QVERIFY2(!picture400x300.contains(item->sceneBoundingRect()), "the edit leaves the item inside the picture");
        // The whole item and its handles, with room around.
        QTRY_VERIFY(canvas->sceneRect().contains(item->sceneBoundingRect().adjusted(-8, -8, 8, 8)));
        // Only the canvas's view grows. The scene's rectangle has to stay that of the picture.
        QCOMPARE(window.scene()->sceneRect(), picture400x300);

        // The view is as large as its area: all of it shows, the part beyond the picture veiled.
        QTRY_VERIFY(!canvas->horizontalScrollBar()->isVisible() && !canvas->verticalScrollBar()->isVisible());
        QTest::qWait(50);
        // Mapped only now, because widening the view moves the picture's origin within the
        // viewport. The size is in scene units and holds as pixels as the canvas is not zoomed.
        const QRect pictureShown(canvas->mapFromScene(QPointF(0, 0)), QSize(400, 300));
        QString difference;
        // Repaints may still be under way, so both images are taken again until they agree or 3
        // seconds have passed. The last difference is kept outside the lambda to serve as the
        // failure message.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         difference = veiledOutside(canvasOnScreen(window), plainViewOf(window), pictureShown);
                         return difference.isEmpty();
                     },
                     3000),
                 qPrintable(difference));
        // Outside the picture, the item shows (veiled) where a plain view would show it.
        const QImage plain = plainViewOf(window);
        // Cut to the image's bounds, as the loops below read pixels at these coordinates and the
        // item's rectangle could reach past the edge.
        const QRect itemShown = canvas->mapFromScene(item->sceneBoundingRect()).boundingRect() & plain.rect();
        // The veil leaves grey 180 as it is, so the comparison above would also pass if no part of
        // the item were painted outside the picture. This looks for at least one pixel there which
        // is not background, and stops at the first.
        bool itemOutside = false;
        for (int y = itemShown.top(); y <= itemShown.bottom() && !itemOutside; ++y) {
            for (int x = itemShown.left(); x <= itemShown.right() && !itemOutside; ++x) {
                itemOutside = !pictureShown.contains(x, y) && QColor(plain.pixel(x, y)) != QColor(180, 180, 180);
            }
        }
        QVERIFY(itemOutside);
        QCOMPARE(canvas->finalPixmap().size(), QSize(400, 300));

        // A single undo has to bring the view back in every row, including the one with twenty key
        // presses.
        canvas->undo();
        // Undoing selects what the edit had selected: its handles may stand out.
        canvas->deselectItems();
        QTRY_COMPARE(canvas->sceneRect(), picture400x300);
        QTest::qWait(50);
        // With nothing left beyond the picture there is no veil, so the images must be equal
        // without any tolerance.
        QCOMPARE(canvasOnScreen(window), plainViewOf(window));
    }

    // The handles of a selected item at the picture's edge may stand beyond
    // it: the view makes room to reach them, and veils nothing, as the item
    // itself lies on the picture.
    void handlesBeyondThePictureAreReachedUnveiled()
    {
        ToolkitWindow window;
        window.snapshotCanvas->setPixmap(patternPicture(picture400x300.size().toSize()));
        QVERIFY(window.showAndActivate());
        SnapshotCanvas *canvas = window.snapshotCanvas;
        VistrelGraphicsItem *box = window.draw(window.boxBtn, QPointF(4, 60), QPointF(120, 160));
        QVERIFY(box);
        QVERIFY(picture400x300.contains(box->sceneBoundingRect()));
        window.input.click(QPointF(4, 110));
        QVERIFY(box->isSelected());
        // Starts as a null rectangle, which a union ignores, so the result spans exactly the
        // handles.
        QRectF handles;
        for (const HandleGraphicsItem *handle : box->handles()) {
            handles |= handle->sceneBoundingRect();
        }
        // Guards the test itself: the box's left edge at x = 4 is meant to be close enough for its
        // handles to reach below 0. Were they all on the picture, the view would have no reason to
        // grow.
        QVERIFY2(handles.left() < 0, "the handles lie on the picture");
        QTRY_VERIFY(canvas->sceneRect().contains(handles));
        QCOMPARE(window.scene()->sceneRect(), picture400x300);
        QTest::qWait(50);
        // The view is wider than the picture here, yet the comparison is exact and without the
        // veil: selection handles alone must not switch it on.
        QCOMPARE(canvasOnScreen(window), plainViewOf(window));

        // Deselected, the view is the picture's again.
        window.input.key(Qt::Key_Escape);
        QTRY_COMPARE(canvas->sceneRect(), picture400x300);
    }

    void maximumSizeFollowsTheImage()
    {
        ToolkitWindow window(QSize(300, 200));
        QVERIFY(window.showAndActivate());
        const int frame = window.snapshotCanvas->frameWidth();
        // The width has a lower bound of 600, which applies here as the picture is only 300 wide;
        // the height simply follows the picture and the frame.
        QCOMPARE(window.snapshotCanvas->maximumSize(), QSize(qMax(300 + 2 * frame, 600), 200 + 2 * frame));

        // An image larger than the window shows scroll bars, which get room of their own.
        QPixmap big(3000, 2500);
        big.fill(Qt::white);
        window.snapshotCanvas->setPixmap(big);
        window.resize(900, 700);
        QTRY_VERIFY(window.snapshotCanvas->verticalScrollBar()->isVisible());
        QTRY_VERIFY(window.snapshotCanvas->horizontalScrollBar()->isVisible());
        const int extent = window.snapshotCanvas->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With scroll bars each direction gets the bar's extent and the frame a second time. With
        // a frame of 1 and an extent of 15 the size would be 3000 + 2 + 15 + 2 = 3019 by 2519.
        QCOMPARE(window.snapshotCanvas->maximumSize(), QSize(3000 + 2 * frame + extent + 2 * frame, 2500 + 2 * frame + extent + 2 * frame));
    }

    void pressAndReleaseWithArrowCreatesNothing()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        window.input.click(QPointF(100, 100));
        // The one item left is the background picture.
        QCOMPARE(window.scene()->items().size(), 1);
        QVERIFY(window.snapshotCanvas->stackingOrder().isEmpty());
    }

    void dragToolCreatesAtTheFirstMove()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // The two ellipses take the z values 0 and 1, so the box drawn next is expected at 2.
        QVERIFY(window.draw(window.ellipseBtn, QPointF(50, 50), QPointF(90, 90)));
        QVERIFY(window.draw(window.ellipseBtn, QPointF(150, 50), QPointF(190, 90)));
        QTest::mouseClick(window.boxBtn, Qt::LeftButton);

        window.input.press(QPointF(300, 300));
        // The press alone must not create anything; the move by a single unit after it does.
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 2);
        window.input.move(QPointF(301, 301));
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 3);
        auto box = qobject_cast<BoxGraphicsItem *>(order.last()->toGraphicsObject());
        QVERIFY(box);
        QCOMPARE(box->scene(), window.scene());
        QCOMPARE(box->zValue(), 2.0);
        // Further moves shape the same item.
        window.input.move(QPointF(340, 330));
        window.input.release(QPointF(340, 330));
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 3);
        QCOMPARE(box->mapRectToScene(box->rect()), QRectF(300, 300, 40, 30));
        QCOMPARE(window.annotationItems().size(), 3);
    }

    void pressToolCreatesAtThePressAndFollows()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        QTest::mouseClick(window.numberedBtn, Qt::LeftButton);
        window.input.press(QPointF(200, 100));
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 1);
        auto circle = qobject_cast<NumberedItem *>(order.first()->toGraphicsObject());
        QVERIFY(circle);
        QCOMPARE(circle->sceneBoundingRect().center(), QPointF(200, 100));
        window.input.move(QPointF(260, 140));
        QCOMPARE(circle->sceneBoundingRect().center(), QPointF(260, 140));
        window.input.release(QPointF(260, 140));
        // Once the button is released the circle no longer follows the pointer.
        window.input.move(QPointF(300, 300));
        QCOMPARE(circle->sceneBoundingRect().center(), QPointF(260, 140));
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 1);
    }

    void pressOnSelectedNumberedItemOnlyDeselects()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto circle = window.draw(window.numberedBtn, QPointF(200, 100), QPointF());
        QVERIFY(circle);
        // Another tool is chosen first, so that the class name checked below can only come from
        // selecting the circle.
        QTest::mouseClick(window.arrowBtn, Qt::LeftButton);
        window.input.click(QPointF(200, 100));
        QVERIFY(circle->isSelected());
        QCOMPARE(window.toolkit->currentClassName(), QStringLiteral("NumberedItem"));

        // For a tool that creates at the press, the click which clears a selection is used up by
        // that: the count stays 1. Only the next click, with nothing selected, places a second
        // circle.
        window.input.click(QPointF(400, 300));
        QVERIFY(window.scene()->selectedItems().isEmpty());
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 1);

        window.input.click(QPointF(400, 300));
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 2);
    }

    void pressOnSelectedBoxDeselectsAndStillDrags()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(box);
        // The arrow tool is chosen, but selecting the box makes the box tool current again; that
        // is why the drag below yields a box.
        QTest::mouseClick(window.arrowBtn, Qt::LeftButton);
        window.input.click(QPointF(100, 150));
        QVERIFY(box->isSelected());

        // Unlike with a numbered circle, one press both clears the selection and starts the drag,
        // and the move that follows creates the item.
        window.input.press(QPointF(400, 300));
        QVERIFY(!box->isSelected());
        window.input.move(QPointF(450, 350));
        window.input.release(QPointF(450, 350));
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 2);
        QVERIFY(qobject_cast<BoxGraphicsItem *>(order.last()->toGraphicsObject()));
    }

    void pressAfterMixedSelectionDrawsWithTheFirstTool()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        auto arrow = window.draw(window.arrowBtn, QPointF(300, 300), QPointF(450, 150));
        QVERIFY(box && arrow);
        QTest::mouseClick(window.ellipseBtn, Qt::LeftButton);
        window.input.click(QPointF(100, 150));
        window.input.click(arrow->mapToScene(QPointF(-5, 0)), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(window.scene()->selectedItems().size(), 2);
        // Items of different classes have no tool in common, so the toolkit names none. The next
        // press has to settle on one: the arrow, not the ellipse picked last nor the box that was
        // selected first.
        QVERIFY(window.toolkit->currentClassName().isEmpty());

        window.input.press(QPointF(500, 400));
        QVERIFY(window.scene()->selectedItems().isEmpty());
        QCOMPARE(window.toolkit->currentClassName(), QStringLiteral("ArrowGraphicsItem"));
        window.input.move(QPointF(600, 450));
        window.input.release(QPointF(600, 450));
        const QList<QGraphicsItem *> order = window.snapshotCanvas->stackingOrder();
        QCOMPARE(order.size(), 3);
        QVERIFY(qobject_cast<ArrowGraphicsItem *>(order.last()->toGraphicsObject()));
    }

    void rightPressClearsAndCreatesNothing()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(box);
        window.input.click(QPointF(100, 150));
        QVERIFY(box->isSelected());

        window.input.press(QPointF(400, 300), Qt::RightButton);
        QVERIFY(!box->isSelected());
        window.input.move(QPointF(450, 350));
        window.input.release(QPointF(450, 350), Qt::RightButton);
        // Pressed again with nothing selected, so that the result does not depend on the first
        // press having been spent on clearing the selection.
        window.input.press(QPointF(400, 300), Qt::RightButton);
        window.input.release(QPointF(400, 300), Qt::RightButton);
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 1);
    }

    void pressOnAnItemSelectsAndMovesIt()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(100, 100), QPointF(200, 200));
        QVERIFY(box);
        // The box tool is still active, yet a press on an existing item takes hold of that item
        // and draws no new one. The pointer goes from (100, 150) to (130, 170), hence the position
        // (30, 20).
        window.input.press(QPointF(100, 150));
        QVERIFY(box->isSelected());
        window.input.move(QPointF(130, 170));
        window.input.release(QPointF(130, 170));
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 1);
        QCOMPARE(box->pos(), QPointF(30, 20));
    }

    void noToolkitMeansNoCreation()
    {
        SnapshotCanvas canvas;
        // The canvas has to accept a null toolkit: it still shows a picture, but a drag on it
        // leaves only the background item.
        canvas.setToolkit(nullptr);
        QPixmap image(300, 200);
        image.fill(Qt::white);
        canvas.setPixmap(image);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        InputDriver::forScene(&canvas).drag(QPointF(50, 50), QPointF(90, 90));
        QCOMPARE(canvas.scene()->items().size(), 1);
        QVERIFY(canvas.stackingOrder().isEmpty());
    }

    void slotsWithoutAnImageDoNothing()
    {
        ToolkitWindow window;
        // Declared after the window, so it is destroyed first and never outlives the toolkit it
        // was given. No picture is set, so it has no scene, and each call below has to cope with
        // that.
        SnapshotCanvas canvas;
        canvas.setToolkit(window.toolkit);
        canvas.deselectItems();
        canvas.slotSelectionChanged();
        canvas.updateItemProperty(QStringLiteral("color"), QColor(Qt::blue));
        canvas.paste();
        canvas.copy();
        QCOMPARE(canvas.scene(), nullptr);
    }

    void textBoxTakesTheKeyboardUntilASelection()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(400, 100), QPointF(500, 200));
        auto textBox = window.draw(window.textBtn, QPointF(100, 100), QPointF(300, 200));
        QVERIFY(box && textBox);
        QGraphicsTextItem *text = textOf(textBox);
        QVERIFY(text);
        // Focus may arrive only after some events, hence the retry; keys sent earlier could miss
        // the text.
        QTRY_VERIFY(text->hasFocus());

        QTest::keyClicks(window.snapshotCanvas, QStringLiteral("abc"));
        QCOMPARE(text->toPlainText(), QStringLiteral("abc"));
        window.input.key(Qt::Key_Backspace);
        QCOMPARE(text->toPlainText(), QStringLiteral("ab"));
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(0);
        // textCursor() returns a copy, so the changed cursor has to be set back. From position 0
        // Delete removes the "a" of "ab" and leaves "b".
        text->setTextCursor(cursor);
        window.input.key(Qt::Key_Delete);
        QCOMPARE(text->toPlainText(), QStringLiteral("b"));
        // Neither the arrows nor select-all reach the items while the text is edited.
        window.input.key(Qt::Key_Left);
        window.input.key(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(window.scene()->selectedItems().isEmpty());
        QCOMPARE(window.snapshotCanvas->stackingOrder().size(), 2);
        QCOMPARE(textBox->pos(), QPointF(0, 0));
        QCOMPARE(box->pos(), QPointF(0, 0));

        // Selecting an item gives the keys back to the canvas.
        window.input.click(QPointF(400, 150));
        QVERIFY(box->isSelected());
        window.input.key(Qt::Key_Right);
        QCOMPARE(box->pos(), QPointF(2, 0));
        window.input.key(Qt::Key_Delete);
        // Delete now removes the selected box, while the text box and its text stay as they were:
        // the key reached the canvas and not the text.
        QCOMPARE(window.snapshotCanvas->stackingOrder(), (QList<QGraphicsItem *>{textBox}));
        QCOMPARE(text->toPlainText(), QStringLiteral("b"));
    }
};

// Provides a main function with the application object that the widgets need, and runs the test
// slots.
QTEST_MAIN(SnapshotCanvasTest)
#include "snapshotcanvastest.moc"
