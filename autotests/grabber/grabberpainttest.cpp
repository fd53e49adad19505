// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "picturecompare.h"
#include "testwindow.h"

#include <QPainter>
#include <QTest>

#include <optional>

using namespace GrabberTestUtil;

namespace
{
const QColor accent(113, 207, 66);

// What the overlay shows outside the choice for a desktop pixel.
QRgb veiled(QRgb desktopPixel)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, desktopPixel);
    const int gray = qRed(one.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32).pixel(0, 0));
    one.setPixel(0, 0, qRgb(gray, gray, gray));
    QPainter p(&one);
    p.fillRect(0, 0, 1, 1, QColor(0, 0, 0, 160));
    p.end();
    return one.pixel(0, 0);
}

bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRgb over(const QColor &top, QRgb bottom)
{
    const qreal a = top.alphaF();
    return qRgb(qRound(top.red() * a + qRed(bottom) * (1 - a)),
                qRound(top.green() * a + qGreen(bottom) * (1 - a)),
                qRound(top.blue() * a + qBlue(bottom) * (1 - a)));
}

// The overlay painted layer by layer over the whole window, boxes left out:
// the colour picture, the outline, the handles, then outside the choice the
// grey copy with the veil filled over it, then the cross lines.
QImage layered(const QImage &desktop, const QRect &choice, bool handles, const std::optional<QPoint> &cross)
{
    QImage image(desktop.size(), QImage::Format_RGB32);
    QPainter p(&image);
    p.drawImage(0, 0, desktop);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(QPen(accent, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(choice.left(), choice.top(), choice.width(), choice.height()), 5.0, 5.0, Qt::AbsoluteSize);
    if (handles) {
        p.setBrush(QColor(113, 207, 66, 100));
        p.setPen(QPen(accent, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QRect &handle : SelectionGeometry::handleRects(choice)) {
            p.drawRect(handle);
        }
    }
    p.setClipRegion(QRegion(image.rect()).subtracted(QRegion(choice)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawImage(0, 0, desktop.convertToFormat(QImage::Format_Grayscale8));
    p.fillRect(image.rect(), p.brush());
    p.setClipRect(image.rect());
    if (cross) {
        p.setPen(QPen(accent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPoint(cross->x(), 0), QPoint(cross->x(), image.height()));
        p.drawLine(QPoint(0, cross->y()), QPoint(image.width(), cross->y()));
    }
    return image;
}

QString describe(QRgb c)
{
    return QColor(c).name();
}
}

class GrabberPaintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openingOverlayIsGreyWithCrossAndInstructions();
    void pointedWindowInColourWithInnerOutline();
    void rectangleHasHandlesAndSizeBox();
    void sizeBoxPushedBackAtTheBottomRightCorner();
    void chosenWindowHasNoCrossLines();
    void crossFollowsTheDraggedCornerAfterARightClick();
    void partialRepaintsShowWhatAFullPaintShows();
    void shownOverlayEqualsTheLayersPaintedInTurn();

private:
    QImage render() const
    {
        return grabber->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TestWindow> red;
    std::unique_ptr<Grabber> grabber;
    InputDriver input;
    QImage desktop;
};

void GrabberPaintTest::initTestCase()
{
    red = std::make_unique<TestWindow>(Qt::red, QRect(300, 200, 400, 300), QStringLiteral("red"));
    QVERIFY(red->showManaged());
}

void GrabberPaintTest::init()
{
    QVERIFY(red->raiseOnTop());
    desktop = desktopNow();
    grabber = startGrabber();
    QVERIFY(grabber);
    input = InputDriver::forWidget(grabber.get());
}

void GrabberPaintTest::cleanup()
{
    grabber.reset();
}

void GrabberPaintTest::openingOverlayIsGreyWithCrossAndInstructions()
{
    // Over the bare desktop no window is pointed at.
    const QPoint pointer(1500, 800);
    input.move(pointer);
    const QImage overlay = render();
    for (const QPoint p : {QPoint(1200, 600), QPoint(1000, 1000), red->clientRect().center()}) {
        QVERIFY2(near(rgb(overlay, p), veiled(rgb(desktop, p)), 1), qPrintable(describe(rgb(overlay, p))));
    }
    // The cross lines run through the pointer across the whole window.
    for (const QPoint p : {QPoint(pointer.x(), 2), QPoint(pointer.x() - 1, 1077), QPoint(3, pointer.y()), QPoint(1917, pointer.y() - 1)}) {
        QVERIFY2(near(rgb(overlay, p), accent.rgb(), 2), qPrintable(describe(rgb(overlay, p))));
    }
    QVERIFY(!near(rgb(overlay, QPoint(pointer.x() + 2, 500)), accent.rgb(), 40));
    // The instructions box: dark, with light text, content from (20, 20).
    QVERIFY(lightPixels(overlay, QRect(20, 20, 300, 40)) > 100);
    QVERIFY(qGray(overlay.pixel(15, 15)) < qGray(veiled(desktop.pixel(15, 15))) || qGray(desktop.pixel(15, 15)) == 0);
    // No size box next to the cross.
    QCOMPARE(lightPixels(overlay, QRect(pointer + QPoint(15, 15), QSize(60, 12))), 0);
}

void GrabberPaintTest::pointedWindowInColourWithInnerOutline()
{
    const QRect client = red->clientRect();
    const QPoint pointer = client.topLeft() + QPoint(150, 100);
    input.move(pointer);
    const QImage overlay = render();

    QCOMPARE(QColor(overlay.pixel(client.topLeft() + QPoint(50, 150))), QColor(Qt::red));
    const int midY = client.top() + 150;
    // The green outline's inner part lies on the window's edge pixels; its
    // outer part is under the veil.
    QVERIFY2(near(rgb(overlay, QPoint(client.left(), midY)), accent.rgb(), 10), qPrintable(describe(rgb(overlay, QPoint(client.left(), midY)))));
    QVERIFY(near(rgb(overlay, QPoint(client.right(), midY)), accent.rgb(), 10));
    QVERIFY(near(rgb(overlay, QPoint(client.left() + 200, client.top())), accent.rgb(), 10));
    const QPoint outside(client.left() - 2, midY);
    QVERIFY2(near(rgb(overlay, outside), veiled(rgb(desktop, outside)), 1), qPrintable(describe(rgb(overlay, outside))));
    QCOMPARE(QColor(overlay.pixel(client.left() + 3, midY)), QColor(Qt::red));

    // The size box at the pointer + (15, 15): "400 x 300" and the icon name below.
    const QRect text(pointer + QPoint(15, 15), QSize(140, 30));
    QVERIFY(lightPixels(overlay, text) > 40);
    const QPoint boxCorner = pointer + QPoint(15 - 6 + 2, 15 - 6 + 2);
    QVERIFY2(qRed(overlay.pixel(boxCorner)) < 100, qPrintable(describe(overlay.pixel(boxCorner))));
}

void GrabberPaintTest::rectangleHasHandlesAndSizeBox()
{
    const QRect s(QPoint(1000, 600), QPoint(1299, 799));
    input.drag(s.topLeft(), s.bottomRight());
    input.move(QPoint(1800, 300));
    const QImage overlay = render();

    // Each handle: the accent at alpha 100 over the desktop.
    for (const QPoint p : {QPoint(1006, 606), QPoint(1293, 606), QPoint(1006, 793), QPoint(1293, 793)}) {
        QVERIFY2(near(rgb(overlay, p), over(QColor(113, 207, 66, 100), rgb(desktop, p)), 3),
                 qPrintable(describe(rgb(overlay, p)) + QLatin1Char(' ') + describe(over(QColor(113, 207, 66, 100), rgb(desktop, p)))));
    }
    // Inside, away from the handles and the outline, the desktop as it is.
    QCOMPARE(rgb(overlay, QPoint(1150, 700)), rgb(desktop, QPoint(1150, 700)));
    QCOMPARE(rgb(overlay, QPoint(1020, 700)), rgb(desktop, QPoint(1020, 700)));
    QVERIFY(near(rgb(overlay, QPoint(998, 700)), veiled(rgb(desktop, QPoint(998, 700))), 1));
    // The size box follows the dragged corner, where the cross stays.
    QVERIFY(lightPixels(overlay, QRect(s.bottomRight() + QPoint(15, 15), QSize(70, 14))) > 20);
    QVERIFY(near(rgb(overlay, QPoint(s.right(), 300)), accent.rgb(), 2));
}

void GrabberPaintTest::sizeBoxPushedBackAtTheBottomRightCorner()
{
    const QSize screen = grabber->size();
    const QPoint corner(screen.width() - 1, screen.height() - 1);
    input.drag(QPoint(1500, 800), corner);
    const QImage overlay = render();
    // The box ends inside the 5-pixel margin: its last pixel is at
    // (width - 7, height - 7); beside it the margin shows the desktop.
    const QRect margin(corner - QPoint(5, 35), corner - QPoint(3, 20));
    QVERIFY2(qRed(overlay.pixel(corner - QPoint(7, 7))) < 90, qPrintable(describe(overlay.pixel(corner - QPoint(7, 7)))));
    for (int y = margin.top(); y <= margin.bottom(); ++y) {
        for (int x = margin.left(); x <= margin.right(); ++x) {
            QVERIFY2(rgb(overlay, QPoint(x, y)) == rgb(desktop, QPoint(x, y)),
                     qPrintable(QStringLiteral("%1,%2 %3 %4").arg(x).arg(y).arg(describe(rgb(overlay, QPoint(x, y))), describe(rgb(desktop, QPoint(x, y))))));
        }
    }
    // and it still holds its text, up and left of the corner.
    QVERIFY(lightPixels(overlay, QRect(corner - QPoint(120, 40), corner - QPoint(6, 6))) > 20);
}

void GrabberPaintTest::chosenWindowHasNoCrossLines()
{
    const QRect client = red->clientRect();
    const QPoint pointer = client.topLeft() + QPoint(150, 100);
    input.move(pointer);
    input.click(pointer);
    input.move(QPoint(1600, 900));
    const QImage overlay = render();
    QCOMPARE(QColor(overlay.pixel(pointer)), QColor(Qt::red));
    QVERIFY(near(rgb(overlay, QPoint(1600, 300)), veiled(rgb(desktop, QPoint(1600, 300))), 1));
    // The size box now sits at the window's top-left corner + (15, 15).
    QVERIFY(lightPixels(overlay, QRect(client.topLeft() + QPoint(15, 15), QSize(80, 14))) > 20);
    QCOMPARE(lightPixels(overlay, QRect(pointer + QPoint(15, 15), QSize(80, 14))), 0);
}

void GrabberPaintTest::crossFollowsTheDraggedCornerAfterARightClick()
{
    // A rectangle, the pointer resting on its handle, then a right click.
    input.drag(QPoint(1000, 600), QPoint(1199, 799));
    input.move(QPoint(1195, 795));
    QCOMPARE(grabber->cursor().shape(), Qt::SizeFDiagCursor);
    input.click(QPoint(1500, 300), Qt::RightButton);
    // A new rectangle: the cross stays on its dragged corner when it moves.
    input.drag(QPoint(600, 500), QPoint(800, 700));
    input.key(Qt::Key_Left);
    input.key(Qt::Key_Left);
    const QImage overlay = render();
    QVERIFY(near(rgb(overlay, QPoint(797, 300)), accent.rgb(), 2));
    QVERIFY(near(rgb(overlay, QPoint(798, 300)), accent.rgb(), 2));
    QVERIFY(!near(rgb(overlay, QPoint(800, 300)), accent.rgb(), 20));
}

void GrabberPaintTest::partialRepaintsShowWhatAFullPaintShows()
{
    const QRect client = red->clientRect();
    // Until the screen shows the paint: a compositing window manager shows it a frame or more later.
    const auto shownMatchesFullPaint = [&](const char *step) {
        QTest::qWait(60);
        int differing = 0;
        const bool shown = QTest::qWaitFor([&] {
            differing = differingPixels(desktopNow(), render());
            return differing == 0;
        });
        if (!shown) {
            qWarning() << step << differing << "pixels differ";
        }
        return shown;
    };

    QVERIFY(shownMatchesFullPaint("opened"));
    for (int i = 0; i < 12; ++i) {
        input.move(QPoint(100 + 37 * i, 900 - 13 * i));
    }
    QVERIFY(shownMatchesFullPaint("hovering the desktop"));
    input.move(client.center());
    QVERIFY(shownMatchesFullPaint("pointing at a window"));
    input.press(QPoint(900, 650));
    for (int i = 1; i <= 15; ++i) {
        input.move(QPoint(900 + 23 * i, 650 + 11 * i));
        QTest::qWait(5);
    }
    input.move(QPoint(800, 600));
    QVERIFY(shownMatchesFullPaint("dragging a rectangle across its start"));
    input.release(QPoint(800, 600));
    input.move(QPoint(895, 645));
    input.press(QPoint(895, 645));
    input.move(QPoint(1010, 720));
    input.release(QPoint(1010, 720));
    QVERIFY(shownMatchesFullPaint("resized by a handle"));
    input.move(QPoint(950, 690));
    input.press(QPoint(950, 690));
    for (int i = 1; i <= 8; ++i) {
        input.move(QPoint(950 + 40 * i, 690 + 30 * i));
    }
    input.release(QPoint(1270, 930));
    QVERIFY(shownMatchesFullPaint("moved"));
    for (int i = 0; i < 5; ++i) {
        input.key(Qt::Key_Left);
        input.key(Qt::Key_Up);
    }
    QVERIFY(shownMatchesFullPaint("moved with the keys"));
    input.click(client.center(), Qt::RightButton);
    QVERIFY(shownMatchesFullPaint("right click"));
    input.click(client.center());
    QVERIFY(shownMatchesFullPaint("window chosen"));
}

void GrabberPaintTest::shownOverlayEqualsTheLayersPaintedInTurn()
{
    const QRect client = red->clientRect();
    // The instructions box, and the size box next to the cross.
    const QRect instructions(0, 0, 700, 110);
    const auto sizeBoxNear = [](const QPoint &cross) {
        return QRect(cross, QSize(420, 110));
    };
    const auto shownEquals = [&](const char *step, const QImage &expected, const QRegion &leftOut) {
        QTest::qWait(60);
        int differing = 0;
        const bool shown = QTest::qWaitFor([&] {
            differing = differingOutside(desktopNow(), expected, leftOut, 0);
            return differing == 0;
        });
        if (!shown) {
            qWarning() << step << differing << "pixels differ";
        }
        return shown;
    };

    input.move(QPoint(1500, 800));
    QVERIFY(shownEquals("over the desktop", layered(desktop, QRect(), false, QPoint(1500, 800)), QRegion(instructions)));

    const QPoint pointer = client.topLeft() + QPoint(150, 100);
    input.move(pointer);
    QVERIFY(shownEquals("pointing at a window", layered(desktop, client, false, pointer), QRegion(instructions) + sizeBoxNear(pointer)));

    // Dragged over several moves, up and left across the start.
    input.move(QPoint(1100, 700));
    input.press(QPoint(1100, 700));
    for (int i = 1; i <= 10; ++i) {
        input.move(QPoint(1100 + 31 * i, 700 + 17 * i));
    }
    const QPoint end(1033, 655);
    input.move(end);
    const QRect dragged(end, QPoint(1100, 700));
    // The magnifier follows the drag.
    const QRect magnifier = magnifierPlacement(grabber->font(), desktop, end).area;
    QVERIFY(shownEquals("dragged rectangle", layered(desktop, dragged, true, end), QRegion(instructions) + sizeBoxNear(end) + magnifier));
    input.release(end);

    input.click(client.center(), Qt::RightButton);
    input.click(pointer);
    input.move(QPoint(1600, 900));
    QVERIFY(shownEquals("window chosen", layered(desktop, client, false, std::nullopt), QRegion(instructions) + sizeBoxNear(client.topLeft())));
}

QTEST_MAIN(GrabberPaintTest)

#include "grabberpainttest.moc"
