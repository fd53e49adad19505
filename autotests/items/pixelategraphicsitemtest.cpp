// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "toolkitwindow.h"

#include "canvascontextmenu.h"
#include "pixelategraphicsitem.h"
#include "pixelation.h"
#include "realinput.h"
#include "settings.h"
#include "snapshotpreview.h"

#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <KLineEdit>

#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

namespace
{
const QSize pictureSize(800, 500);
// Far from every item the tests draw.
const QPointF restingPlace(795, 495);
// How far a selected item's corner handles reach around its corners.
constexpr int handleReach = 13;

// Colours that change from pixel to pixel, so that every block has its own mean.
QImage pattern()
{
    QImage image(pictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * x + y * 5) % 256, (x * y + 11 * y) % 256));
        }
    }
    return image;
}

// The blocks worked out here from the picture's pixels: the picture cut into
// blocks from its top-left corner, each the mean, rounded, of its pixels
// that lie in the picture; the area shows the part of them it covers.
QImage expectedBlocks(const QImage &picture, const QRect &area, int blockSize)
{
    QImage blocks(area.size(), QImage::Format_ARGB32);
    blocks.fill(Qt::transparent);
    const auto gridLine = [&](int coordinate) {
        return coordinate >= 0 ? coordinate / blockSize * blockSize : -((-coordinate + blockSize - 1) / blockSize * blockSize);
    };
    for (int top = gridLine(area.top()); top <= area.bottom(); top += blockSize) {
        for (int left = gridLine(area.left()); left <= area.right(); left += blockSize) {
            const QRect block = QRect(left, top, blockSize, blockSize).intersected(picture.rect());
            const QRect shown = block.intersected(area);
            if (shown.isEmpty()) {
                continue;
            }
            qint64 red = 0, green = 0, blue = 0;
            for (int y = block.top(); y <= block.bottom(); ++y) {
                for (int x = block.left(); x <= block.right(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                }
            }
            const qint64 count = qint64(block.width()) * block.height();
            const QRgb mean = qRgb((red + count / 2) / count, (green + count / 2) / count, (blue + count / 2) / count);
            for (int y = shown.top(); y <= shown.bottom(); ++y) {
                for (int x = shown.left(); x <= shown.right(); ++x) {
                    blocks.setPixel(x - area.left(), y - area.top(), mean);
                }
            }
        }
    }
    return blocks;
}

// What the screen shows of a part of the picture on the canvas.
QImage shown(const ToolkitWindow &window, const QRect &sceneArea)
{
    QWidget *viewport = window.snapshotCanvas->viewport();
    viewport->repaint();
    const QPoint origin = viewport->mapToGlobal(window.snapshotCanvas->mapFromScene(QPointF(sceneArea.topLeft())));
    return viewport->screen()->grabWindow(0, origin.x(), origin.y(), sceneArea.width(), sceneArea.height()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// What the screen shows of it as the canvas last painted it, without a repaint.
QImage painted(const ToolkitWindow &window, const QRect &sceneArea)
{
    QWidget *viewport = window.snapshotCanvas->viewport();
    const QPoint origin = viewport->mapToGlobal(window.snapshotCanvas->mapFromScene(QPointF(sceneArea.topLeft())));
    return viewport->screen()->grabWindow(0, origin.x(), origin.y(), sceneArea.width(), sceneArea.height()).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct PixelateWindow {
    bool setUp()
    {
        window.snapshotCanvas->setPixmap(QPixmap::fromImage(picture));
        return window.showAndActivate();
    }

    PixelateGraphicsItem *draw(const QPointF &from, const QPointF &to)
    {
        auto item = qobject_cast<PixelateGraphicsItem *>(window.draw(window.pixelateBtn, from, to));
        window.input.move(restingPlace);
        return item;
    }

    // The picture's pixels of a scene rectangle drawn from one corner to the other.
    static QRect area(const QPointF &from, const QPointF &to)
    {
        return QRectF(from, to).normalized().toRect();
    }

    const QImage picture = pattern();
    ToolkitWindow window{pictureSize};
};

void setSlider(QSlider *slider, int position)
{
    // As the keyboard on the focused slider does it.
    while (slider->value() < position) {
        QTest::keyClick(slider, Qt::Key_Up);
    }
    while (slider->value() > position) {
        QTest::keyClick(slider, Qt::Key_Down);
    }
}
}

class PixelateGraphicsItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void drawnAreaShowsTheBlockMeans_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::newRow("smallest blocks") << 1 << 6 << QPointF(103, 57) << QPointF(331, 240);
        QTest::newRow("middle of the slider") << 5 << 12 << QPointF(400, 300) << QPointF(160, 100);
        QTest::newRow("largest blocks, last ones cut short") << 9 << 40 << QPointF(20, 30) << QPointF(517, 471);
        QTest::newRow("area smaller than a block") << 9 << 40 << QPointF(600, 200) << QPointF(625, 213);
    }
    void drawnAreaShowsTheBlockMeans()
    {
        QFETCH(int, slider);
        QFETCH(int, blockSize);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        PixelateWindow w;
        QVERIFY(w.setUp());
        QTest::mouseClick(w.window.pixelateBtn, Qt::LeftButton);
        setSlider(w.window.widthSlider, slider);
        PixelateGraphicsItem *item = w.draw(from, to);
        QVERIFY(item);
        QCOMPARE(item->blockSize(), blockSize);
        const QRect area = PixelateWindow::area(from, to);
        QVERIFY(shown(w.window, area) == expectedBlocks(w.picture, area, blockSize));
        // And nothing around it changed.
        const QRect above(area.left(), area.top() - 4, area.width(), 3);
        QVERIFY(shown(w.window, above) == w.picture.copy(above).convertToFormat(QImage::Format_ARGB32));
    }

    void blocksFollowTheRectangleWhileItIsDrawn()
    {
        PixelateWindow w;
        QVERIFY(w.setUp());
        QTest::mouseClick(w.window.pixelateBtn, Qt::LeftButton);
        const QPointF from(150, 120);
        w.window.input.press(from);
        for (const QPointF &to : {QPointF(260, 200), QPointF(410, 330), QPointF(300, 170)}) {
            w.window.input.move(to);
            const QRect area = PixelateWindow::area(from, to);
            // As the moves painted it: only what the rectangle's edges crossed is painted again.
            QTRY_VERIFY2(painted(w.window, area) == expectedBlocks(w.picture, area, 12),
                         qPrintable(QStringLiteral("dragged to %1, %2").arg(to.x()).arg(to.y())));
            // Where the rectangle was larger before, the picture is back.
            const QRect below(area.left(), area.bottom() + 3, area.width(), 20);
            QTRY_VERIFY(painted(w.window, below) == w.picture.copy(below).convertToFormat(QImage::Format_ARGB32));
        }
        w.window.input.release(QPointF(300, 170));
    }

    void movingPixelatesTheNewPlaceAndRestoresTheOld()
    {
        PixelateWindow w;
        QVERIFY(w.setUp());
        PixelateGraphicsItem *item = w.draw(QPointF(100, 100), QPointF(260, 220));
        QVERIFY(item);
        const QRect before = PixelateWindow::area(QPointF(100, 100), QPointF(260, 220));
        w.window.input.click(QPointF(180, 160));
        QVERIFY(item->isSelected());
        w.window.input.drag(QPointF(180, 160), QPointF(480, 310), 10);
        w.window.input.key(Qt::Key_Escape);
        w.window.input.move(restingPlace);

        const QRect after = before.translated(300, 150);
        QVERIFY(shown(w.window, after) == expectedBlocks(w.picture, after, item->blockSize()));
        QVERIFY(shown(w.window, before) == w.picture.copy(before).convertToFormat(QImage::Format_ARGB32));

        // Undoing the move puts the blocks back, as the undo painted them.
        QTest::keyClick(w.window.snapshotCanvas, Qt::Key_Z, Qt::ControlModifier);
        w.window.input.key(Qt::Key_Escape);
        QTRY_VERIFY(painted(w.window, before) == expectedBlocks(w.picture, before, item->blockSize()));
        QTRY_VERIFY(painted(w.window, after) == w.picture.copy(after).convertToFormat(QImage::Format_ARGB32));
    }

    // Where only a part of the area is painted again, the blocks there are
    // still those of the picture's grid.
    void partsPaintedAgainShowTheSameBlocks_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<QSizeF>("moverSize");
        QTest::newRow("smallest blocks, moved over several") << 1 << QSizeF(45, 32);
        QTest::newRow("largest blocks, moved over less than one") << 9 << QSizeF(23, 17);
    }
    void partsPaintedAgainShowTheSameBlocks()
    {
        QFETCH(int, slider);
        QFETCH(QSizeF, moverSize);
        PixelateWindow w;
        QVERIFY(w.setUp());
        QTest::mouseClick(w.window.pixelateBtn, Qt::LeftButton);
        setSlider(w.window.widthSlider, slider);
        PixelateGraphicsItem *item = w.draw(QPointF(103, 57), QPointF(431, 340));
        QVERIFY(item);
        const QRect area = PixelateWindow::area(QPointF(103, 57), QPointF(431, 340));
        const QImage blocks = expectedBlocks(w.picture, area, item->blockSize());
        QTRY_VERIFY(painted(w.window, area) == blocks);

        // A smaller Pixelate item above it (one without a shadow that could
        // leave traces), moved across it and away again: each move paints
        // again the parts it leaves, at odd places.
        const QPointF corner(600, 400);
        QVERIFY(w.draw(corner, corner + QPointF(moverSize.width(), moverSize.height())));
        const QPointF grip = corner + QPointF(moverSize.width(), moverSize.height()) / 2;
        w.window.input.move(grip);
        w.window.input.press(grip);
        QPointF at = grip;
        for (const QPointF &to : {QPointF(137, 91), QPointF(262, 150), QPointF(301, 289), QPointF(117, 263), grip}) {
            for (int step = 1; step <= 7; ++step) {
                // Whole pixels, as the mouse gives them.
                w.window.input.move(QPointF((at + (to - at) * step / 7).toPoint()));
                // Painted as the view paints between moves.
                for (int round = 0; round < 2; ++round) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
            }
            at = to;
        }
        w.window.input.release(grip);
        w.window.input.key(Qt::Key_Escape);
        w.window.input.move(restingPlace);
        QTRY_VERIFY(painted(w.window, area) == blocks);
    }

    // A selected item dragged with the X pointer, read back after each move as
    // the moves painted it: the blocks of each new place (after moves of less
    // than a block and of many) and, where it was, the picture again.
    void draggedSelectedItemShowsTheBlocksOfEachPlace_data()
    {
        QTest::addColumn<int>("slider");
        QTest::newRow("smallest blocks") << 1;
        QTest::newRow("largest blocks") << 9;
    }
    void draggedSelectedItemShowsTheBlocksOfEachPlace()
    {
        QFETCH(int, slider);
        PixelateWindow w;
        QVERIFY(w.setUp());
        QTest::mouseClick(w.window.pixelateBtn, Qt::LeftButton);
        setSlider(w.window.widthSlider, slider);
        const QPointF from(60, 50);
        const QPointF to(283, 201);
        PixelateGraphicsItem *item = w.draw(from, to);
        QVERIFY(item);
        const QRect start = PixelateWindow::area(from, to);
        QWidget *viewport = w.window.snapshotCanvas->viewport();
        const auto onScreen = [&](const QPointF &scenePos) {
            return RealInput::at(viewport->mapToGlobal(w.window.snapshotCanvas->mapFromScene(scenePos)));
        };
        const QPointF grip = QRectF(start).center();
        RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1").arg(onScreen(grip)));
        const auto release = qScopeGuard([] {
            RealInput::xdotool(QStringLiteral("mouseup 1"));
        });
        QTRY_VERIFY(item->isSelected());

        QRect before = start;
        // Single pixels, a few more, a jump far away and one back over the place it left.
        for (const QPoint &step : {QPoint(1, 1), QPoint(1, -1), QPoint(3, 2), QPoint(13, 0), QPoint(300, 190), QPoint(-170, -100)}) {
            const QRect after = before.translated(step);
            RealInput::xdotool(QStringLiteral("mousemove %1").arg(onScreen(grip + QPointF(after.topLeft() - start.topLeft()))));
            const QString where = QStringLiteral("moved to %1, %2").arg(after.left()).arg(after.top());
            // The corner handles (with the ring they show under the
            // pointer) lie over the corners; the antialiased selection
            // outline runs along the area's edges, over a pixel on each side,
            // and is compared on its own.
            QRegion handles;
            for (const QPoint &corner : {after.topLeft(), after.topRight(), after.bottomLeft(), after.bottomRight()}) {
                handles += QRect(corner - QPoint(handleReach, handleReach), corner + QPoint(handleReach, handleReach));
            }
            const QImage blocks = expectedBlocks(w.picture, after, item->blockSize());
            const QRegion inside = QRegion(after.adjusted(1, 1, -1, -1)) - handles;
            QTRY_VERIFY2(std::all_of(inside.begin(),
                                     inside.end(),
                                     [&](const QRect &part) {
                                         return painted(w.window, part) == blocks.copy(part.translated(-after.topLeft()));
                                     }),
                         qPrintable(where));
            // The outline as a painter draws it over the blocks and the picture around them.
            const QRect frame = after.adjusted(-1, -1, 1, 1);
            QImage outlined = w.picture.copy(frame);
            {
                QPainter painter(&outlined);
                painter.drawImage(QPoint(1, 1), blocks);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.translate(-frame.topLeft());
                painter.setPen(QPen(Qt::white, 0));
                painter.drawRect(QRectF(after.topLeft(), after.size()));
                painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
                painter.drawRect(QRectF(after.topLeft(), after.size()));
            }
            outlined = outlined.convertToFormat(QImage::Format_ARGB32);
            // Inside, a move of less than a block may leave the screen as it
            // was: the outline and the place left show when it is painted.
            for (const QRect &edge : QRegion(frame) - QRegion(after.adjusted(2, 2, -2, -2)) - handles) {
                QTRY_VERIFY2(painted(w.window, edge) == outlined.copy(edge.translated(-frame.topLeft())), qPrintable(where));
            }
            for (const QRect &left : QRegion(before) - QRegion(frame) - handles) {
                QTRY_VERIFY2(painted(w.window, left) == w.picture.copy(left).convertToFormat(QImage::Format_ARGB32), qPrintable(where));
            }
            before = after;
        }
        release.~QScopeGuard();
        QTRY_COMPARE(item->pos(), QPointF(before.topLeft() - start.topLeft()));
    }

    void blockSizeFollowsTheSlider_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("1") << 1 << 6;
        QTest::newRow("3") << 3 << 9;
        QTest::newRow("7") << 7 << 26;
        QTest::newRow("9") << 9 << 40;
    }
    void blockSizeFollowsTheSlider()
    {
        QFETCH(int, slider);
        QFETCH(int, blockSize);
        PixelateWindow w;
        QVERIFY(w.setUp());
        PixelateGraphicsItem *item = w.draw(QPointF(200, 100), QPointF(450, 330));
        QVERIFY(item);
        QCOMPARE(item->blockSize(), 12);
        w.window.input.click(QPointF(300, 200));
        QVERIFY(item->isSelected());
        setSlider(w.window.widthSlider, slider);
        QCOMPARE(item->blockSize(), blockSize);
        w.window.input.key(Qt::Key_Escape);
        const QRect area = PixelateWindow::area(QPointF(200, 100), QPointF(450, 330));
        QVERIFY(shown(w.window, area) == expectedBlocks(w.picture, area, blockSize));
        // Selecting the item again shows its size on the slider.
        setSlider(w.window.widthSlider, 5);
        w.window.input.click(QPointF(300, 200));
        QCOMPARE(w.window.widthSlider->value(), slider);
    }

    void itemsBelowAreHiddenItemsAboveStay()
    {
        PixelateWindow w;
        QVERIFY(w.setUp());
        QVERIFY(w.window.draw(w.window.boxBtn, QPointF(150, 150), QPointF(300, 250)));
        QVERIFY(w.draw(QPointF(100, 100), QPointF(400, 300)));
        // Drawn from outside: a press on the Pixelate item would move it.
        auto above = w.window.draw(w.window.ellipseBtn, QPointF(450, 350), QPointF(250, 200));
        QVERIFY(above);
        w.window.input.move(restingPlace);
        const QRect area = PixelateWindow::area(QPointF(100, 100), QPointF(400, 300));
        const QImage screen = shown(w.window, area);
        const QImage blocks = expectedBlocks(w.picture, area, 12);
        // The box below is gone: its left edge shows the picture's blocks.
        const QPoint boxEdge = QPoint(150, 200) - area.topLeft();
        QCOMPARE(screen.pixel(boxEdge), blocks.pixel(boxEdge));
        // The ellipse above is drawn over the blocks.
        const QPoint ellipseEdge = QPoint(250, 275) - area.topLeft();
        QCOMPARE(QColor(screen.pixel(ellipseEdge)), QColor(Qt::red));
        // Far from both, blocks.
        const QPoint corner = QPoint(110, 290) - area.topLeft();
        QCOMPARE(screen.pixel(corner), blocks.pixel(corner));
    }

    // Restacked, the blocks go with their item: under what it is moved below,
    // over what it is moved on top of; a new picture takes both away.
    void restackedAreaTakesItsBlocksAlong()
    {
        PixelateWindow w;
        QVERIFY(w.setUp());
        QVERIFY(w.window.draw(w.window.boxBtn, QPointF(150, 150), QPointF(300, 250)));
        QVERIFY(w.draw(QPointF(100, 100), QPointF(400, 300)));
        const QRect area = PixelateWindow::area(QPointF(100, 100), QPointF(400, 300));
        const QColor block(expectedBlocks(w.picture, area, 12).pixel(QPoint(150, 200) - area.topLeft()));
        const auto boxEdge = [&] {
            return QColor(painted(w.window, QRect(150, 200, 1, 1)).pixel(0, 0));
        };
        QTRY_COMPARE(boxEdge(), block);

        const QPointF inside(120, 280);
        QVERIFY(chooseFromCanvasContextMenu(w.window.snapshotCanvas, inside, QStringLiteral("Move on bottom")));
        w.window.input.key(Qt::Key_Escape);
        w.window.input.move(restingPlace);
        QTRY_COMPARE(boxEdge(), QColor(Qt::red));
        QVERIFY(chooseFromCanvasContextMenu(w.window.snapshotCanvas, inside, QStringLiteral("Move on top")));
        w.window.input.key(Qt::Key_Escape);
        w.window.input.move(restingPlace);
        QTRY_COMPARE(boxEdge(), block);

        QImage next(pictureSize, QImage::Format_RGB32);
        next.fill(Qt::darkCyan);
        w.window.snapshotCanvas->setPixmap(QPixmap::fromImage(next));
        QTRY_VERIFY(painted(w.window, area) == next.copy(area).convertToFormat(QImage::Format_ARGB32));
    }

    void copiedAndPastedAreaPixelatesItsPlace()
    {
        PixelateWindow w;
        QVERIFY(w.setUp());
        QTest::mouseClick(w.window.pixelateBtn, Qt::LeftButton);
        setSlider(w.window.widthSlider, 3);
        PixelateGraphicsItem *item = w.draw(QPointF(300, 200), QPointF(420, 290));
        QVERIFY(item);
        w.window.input.click(QPointF(350, 250));
        w.window.input.key(Qt::Key_C, Qt::ControlModifier);
        w.window.input.key(Qt::Key_V, Qt::ControlModifier);
        w.window.input.key(Qt::Key_Escape);
        auto pasted = qobject_cast<PixelateGraphicsItem *>(w.window.snapshotCanvas->stackingOrder().last()->toGraphicsObject());
        QVERIFY(pasted && pasted != item);
        QCOMPARE(pasted->blockSize(), 9);
        const QRect area = PixelateWindow::area(QPointF(290, 210), QPointF(410, 300));
        QVERIFY(shown(w.window, area) == expectedBlocks(w.picture, area, 9));
    }

    void savedPictureHoldsTheBlockMeans()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Settings::self()->setDontAskSaveLocation(true);
        Settings::self()->setDefaultSaveLocationUrl(QUrl::fromLocalFile(folder.path()).toString());
        const QImage picture = pattern();
        SnapshotPreview preview(QPixmap::fromImage(picture));
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        auto canvas = preview.findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        InputDriver input = InputDriver::forScene(canvas);
        auto draw = [&](const char *tool, const QPointF &from, const QPointF &to) {
            QTest::mouseClick(preview.findChild<QPushButton *>(QLatin1String(tool)), Qt::LeftButton);
            input.drag(from, to);
        };
        // A box under the area, an ellipse over its corner.
        draw("boxBtn", QPointF(150, 120), QPointF(260, 200));
        draw("pixelateBtn", QPointF(113, 91), QPointF(389, 262));
        draw("ellipseBtn", QPointF(450, 330), QPointF(350, 230));
        preview.findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("pixelated"));
        QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
        const QImage saved = QImage(folder.filePath(QStringLiteral("pixelated.png"))).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(saved.size(), pictureSize);

        const QRect area = PixelateWindow::area(QPointF(113, 91), QPointF(389, 262));
        const QImage blocks = expectedBlocks(picture, area, 12);
        // Left of the ellipse's box, the whole height: blocks only, the box under them gone.
        const QRect uncovered(area.left(), area.top(), 350 - 4 - area.left(), area.height());
        QVERIFY(saved.copy(uncovered) == blocks.copy(uncovered.translated(-area.topLeft())));
        // The ellipse stays on top of them.
        QCOMPARE(QColor(saved.pixel(400, 230)), QColor(Qt::red));
        // Around the area, the picture as it was.
        const QRect right(area.right() + 1, area.top(), 5, area.height() - 80);
        QVERIFY(saved.copy(right) == picture.copy(right).convertToFormat(QImage::Format_ARGB32));
    }

    void blocksOfAnAreaPartlyOffThePicture_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("over the left and top edges") << QRect(-17, -9, 60, 50) << 12;
        QTest::newRow("over the right and bottom edges") << QRect(770, 480, 77, 40) << 7;
        QTest::newRow("all outside") << QRect(900, 600, 30, 30) << 6;
    }
    void blocksOfAnAreaPartlyOffThePicture()
    {
        QFETCH(QRect, area);
        QFETCH(int, blockSize);
        const QImage picture = pattern();
        const QImage blocks = Pixelation::pixelated(picture, area, blockSize).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(blocks.size(), area.size());
        QVERIFY(blocks == expectedBlocks(picture, area, blockSize));
        // A picture in another format gives the same blocks.
        const QImage translucent = picture.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Pixelation::pixelated(translucent, area, blockSize).convertToFormat(QImage::Format_ARGB32), blocks);
    }
};

QTEST_MAIN(PixelateGraphicsItemTest)
#include "pixelategraphicsitemtest.moc"
