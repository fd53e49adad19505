// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The overlay's magnifier as the screen shows it, driven by real input through
// the X server. Runs at device pixel ratio 1, with QT_SCALE_FACTOR=2 at 2, and
// on two monitors side by side, where the first one's right edge is inside
// the desktop.

#include "clipboardreader.h"
#include "grabber.h"
#include "grabbertestutil.h"
#include "lightmask.h"
#include "overlaymagnifier.h"
#include "patternwindow.h"
#include "realinput.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

#include <limits>
#include <memory>

using namespace GrabberTestUtil;

namespace
{
// Where the magnifier lies from the pointer along one axis: After is right of it or below it,
// Before is left of it or above it. The data rows name one side for each axis, and the drag case
// checks them against the edges of the computed area.
enum class Side { After, Before };

constexpr int across = OverlayMagnifier::pixelsAcross;

// The whole desktop in the pattern, one pattern pixel per device pixel: any
// shift by a device pixel shows.
class DevicePatternCover : public QWidget
{
public:
    DevicePatternCover()
        : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint)
    {
        // paintEvent covers the whole widget with the pattern, so Qt need not fill the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        // The image is made in device pixels and then given the ratio, so that it is drawn one to
        // one. At ratio 2 a widget of 1920 x 1080 gets an image of 3840 x 2160; without the ratio
        // set, it would be drawn at twice the widget's size.
        QImage image = pattern(size() * ratio);
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, image);
    }
};

QString readClipboard()
{
    return ClipboardReader::text();
}

// The first enlarged pixel on the screen that is not the frozen picture's.
QString cellsDifference(const QImage &screen, const QImage &frozen, const QPoint &pixel, const OverlayMagnifier::Geometry &g)
{
    // Each cell is compared at three points, without tolerance: near its top-left corner, near its
    // bottom-right corner and in the middle. With cells of 10 pixels and a frame width of 1, those
    // are (2, 2), (7, 7) and (5, 5). An empty result means that every sampled point matched.
    const int c = g.cellPixels;
    const int margin = 2 * g.frameWidth;
    for (int row = 0; row < across; ++row) {
        for (int column = 0; column < across; ++column) {
            // The cell at column and row across / 2 stands for the pointer's own pixel. Pixels
            // beyond the edge of the frozen picture are expected to be black.
            const QPoint source = pixel + QPoint(column - across / 2, row - across / 2);
            const QRgb expected = frozen.valid(source) ? rgb(frozen, source) : qRgb(0, 0, 0);
            const QPoint cell = g.cells.topLeft() + QPoint(column, row) * c;
            for (const QPoint &inside : {QPoint(margin, margin), QPoint(c - 1 - margin, c - 1 - margin), QPoint(c / 2, c / 2)}) {
                const QRgb seen = rgb(screen, cell + inside);
                if (seen != expected) {
                    return QStringLiteral("cell %1,%2 shows %3 instead of %4").arg(column).arg(row).arg(QColor(seen).name(), QColor(expected).name());
                }
            }
        }
    }
    return QString();
}
}
// QFETCH and addColumn carry Side in a QVariant, which needs this declaration. It has to stand
// outside the anonymous namespace, after the enum.
Q_DECLARE_METATYPE(Side)

class GrabberMagnifierTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dragShowsTheFrozenPixelsAroundThePointer_data();
    void dragShowsTheFrozenPixelsAroundThePointer();
    void handleDragShowsItMovingTheRectangleDoesNot();
    void shiftShowsItAndCtrlCCopiesTheColour();

private:
    // Where the magnifier of the overlay shows the pointer on pixel.
    OverlayMagnifier::Geometry placement(const QPoint &pixel) const;
    // Until the screen shows the magnifier for pixel; its difference otherwise.
    QString waitForMagnifier(const QPoint &pixel);
    // Until the screen shows what the overlay paints, without the magnifier for pixel.
    bool waitForNoMagnifier(const QPoint &pixel);

    DevicePatternCover cover;
    std::unique_ptr<Grabber> grabber;
    // The desktop in device pixels as it was just before the overlay opened, taken anew for each
    // case. All expected colours and placements come from it.
    QImage frozen;
    qreal ratio = 1.0;
};

void GrabberMagnifierTest::initTestCase()
{
    ratio = qApp->devicePixelRatio();
    cover.setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTest::qWait(200);
}

void GrabberMagnifierTest::init()
{
    cover.raise();
    // Until the last case's overlay has gone from the screen.
    QVERIFY(QTest::qWaitFor([this] {
        // The picture that passes the comparison is the one kept. It has to be taken before
        // startGrabber, as a later one would have the overlay in it.
        frozen = desktopNow();
        return differingPixels(frozen, pattern(frozen.size())) == 0;
    }));
    grabber = startGrabber();
    QVERIFY(grabber);
    // The overlay takes pointer and keyboard right after it is mapped.
    QTest::qWait(200);
}

void GrabberMagnifierTest::cleanup()
{
    // The X server keeps the button and Shift down after the overlay is gone. The case that moves
    // the rectangle ends with the button held, and a failed check returns early, so both are let
    // go here before the next case.
    RealInput::xdotool(QStringLiteral("mouseup 1 keyup shift"));
    grabber.reset();
}

OverlayMagnifier::Geometry GrabberMagnifierTest::placement(const QPoint &pixel) const
{
    // Uses the overlay's own font, so the grabber has to exist when this is called.
    return magnifierPlacement(grabber->font(), frozen, pixel);
}

QString GrabberMagnifierTest::waitForMagnifier(const QPoint &pixel)
{
    const OverlayMagnifier::Geometry g = placement(pixel);
    QString difference;
    (void)QTest::qWaitFor([&] {
        // The place is computed once, so a magnifier drawn elsewhere counts as a difference. On a
        // timeout the last difference is returned for the caller to print.
        difference = cellsDifference(desktopNow(), frozen, pixel, g);
        return difference.isEmpty();
    });
    return difference;
}

bool GrabberMagnifierTest::waitForNoMagnifier(const QPoint &pixel)
{
    const OverlayMagnifier::Geometry g = placement(pixel);
    return QTest::qWaitFor([&] {
        const QImage painted = grabber->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both halves are needed: the first says that the overlay no longer paints the magnifier,
        // the second that the screen has caught up with that paint. Only the magnifier's area is
        // compared with the screen.
        return !cellsDifference(painted, frozen, pixel, g).isEmpty() && differingPixels(desktopNow().copy(g.area), painted.copy(g.area)) == 0;
    });
}

void GrabberMagnifierTest::dragShowsTheFrozenPixelsAroundThePointer_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<Side>("horizontal");
    QTest::addColumn<Side>("vertical");

    // In device pixels of the first monitor.
    const QSize screen = QGuiApplication::primaryScreen()->size() * qApp->devicePixelRatio();
    // The pointer positions come from the primary monitor's size and not from the whole desktop's,
    // so the flips are expected at that monitor's edges. At 1920 x 1080 the right edge row points
    // at (1916, 540).
    const int w = screen.width();
    const int h = screen.height();
    const QPoint middle(w / 2 + 1, h / 2 + 1);
    QTest::newRow("middle: right of the pointer and above it") << QPoint(w / 3, h / 3) << middle << Side::After << Side::Before;
    QTest::newRow("right edge: flips to the left") << middle << QPoint(w - 4, h / 2) << Side::Before << Side::Before;
    QTest::newRow("top edge: flips below") << middle << QPoint(w / 2, 3) << Side::After << Side::After;
    QTest::newRow("left edge") << middle << QPoint(2, h / 2 + 7) << Side::After << Side::Before;
    QTest::newRow("bottom edge") << middle << QPoint(w / 2 - 9, h - 2) << Side::After << Side::Before;
    // The cells above row 0 lie outside the picture and are expected black. Those right of column
    // w - 1 are too, unless another monitor continues the desktop there.
    QTest::newRow("top-right corner: flips both ways") << middle << QPoint(w - 1, 0) << Side::Before << Side::After;
}

void GrabberMagnifierTest::dragShowsTheFrozenPixelsAroundThePointer()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(Side, horizontal);
    QFETCH(Side, vertical);

    // The button stays down after the last move, so the magnifier is checked while the drag is
    // still under way.
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3")
                           .arg(RealInput::at(press), RealInput::at((press + pointer) / 2), RealInput::at(pointer)));
    const QString difference = waitForMagnifier(pointer);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const OverlayMagnifier::Geometry g = placement(pointer);
    QVERIFY(frozen.rect().contains(g.area));
    // Two comparisons for each axis make an area that straddles the pointer fail whichever side is
    // expected. For Before at x = 1916, left > 1916 has to be false and right < 1916 true.
    QCOMPARE(g.area.left() > pointer.x(), horizontal == Side::After);
    QCOMPARE(g.area.right() < pointer.x(), horizontal == Side::Before);
    QCOMPARE(g.area.top() > pointer.y(), vertical == Side::After);
    QCOMPARE(g.area.bottom() < pointer.y(), vertical == Side::Before);

    // Released, the rectangle stays and the magnifier goes.
    RealInput::xdotool(QStringLiteral("mouseup 1"));
    QVERIFY(waitForNoMagnifier(pointer));
}

void GrabberMagnifierTest::handleDragShowsItMovingTheRectangleDoesNot()
{
    const QPoint from(400, 300);
    const QPoint to(900, 700);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                           .arg(RealInput::at(from), RealInput::at((from + to) / 2), RealInput::at(to)));
    QVERIFY(waitForNoMagnifier(to));

    // The bottom-right handle, dragged further out.
    const QPoint onHandle = to - QPoint(6, 6);
    const QPoint out(1000, 760);
    // The press is at (894, 694), six pixels inside the corner on both axes. The magnifier is then
    // expected around the pointer at (1000, 760).
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3")
                           .arg(RealInput::at(onHandle), RealInput::at((onHandle + out) / 2), RealInput::at(out)));
    const QString difference = waitForMagnifier(out);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    RealInput::xdotool(QStringLiteral("mouseup 1"));
    QVERIFY(waitForNoMagnifier(out));

    // Moving the whole rectangle shows none.
    const QPoint inside(600, 500);
    const QPoint moved = inside + QPoint(40, 30);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3")
                           .arg(RealInput::at(inside), RealInput::at(inside + QPoint(20, 15)), RealInput::at(moved)));
    // Waits until the move is under way. Without this the next check could pass before the overlay
    // has handled the press, when no magnifier shows anyway.
    QTRY_COMPARE(grabber->cursor().shape(), Qt::ClosedHandCursor);
    QVERIFY(waitForNoMagnifier(moved));
}

void GrabberMagnifierTest::shiftShowsItAndCtrlCCopiesTheColour()
{
    const QPoint pointer(703, 411);
    RealInput::xdotool(QStringLiteral("mousemove %1").arg(RealInput::at(pointer)));
    const OverlayMagnifier::Geometry g = placement(pointer);
    // Shows that pointing alone brings up no magnifier, so its later appearance comes from Shift.
    QVERIFY(waitForNoMagnifier(pointer));

    RealInput::xdotool(QStringLiteral("keydown shift"));
    const QString difference = waitForMagnifier(pointer);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // The text names the pixel's colour, not its neighbour's.
    const QString colour = QColor(rgb(frozen, pointer)).name();
    const QString neighbour = QColor(rgb(frozen, pointer + QPoint(1, 0))).name();
    // With equal colours the comparison of the two texts below could not tell them apart.
    QVERIFY(colour != neighbour);
    const QFont font(grabber->font().family(), 8, QFont::Bold, false);
    const LightMask label(desktopNow().copy(g.label));
    // A lower match is a closer one. The label need not equal the text drawn here exactly; it only
    // has to be closer to the right colour name than to the neighbour's. The coordinates are
    // checked in the same way, "703, 411" against "704, 411".
    const int match = label.bestMatch(LightMask::ofText(colour, font, ratio));
    QVERIFY2(match < label.bestMatch(LightMask::ofText(neighbour, font, ratio)), qPrintable(QStringLiteral("%1 differs in %2 pixels").arg(colour).arg(match)));
    const auto coordinates = [&](const QPoint &p) {
        return label.bestMatch(LightMask::ofText(QStringLiteral("%1, %2").arg(p.x()).arg(p.y()), font, ratio));
    };
    QVERIFY(coordinates(pointer) < coordinates(pointer + QPoint(1, 0)));

    // Shift is still held here, so the copy has to work with the magnifier up. The clipboard is
    // polled, as the key is handled some time after xdotool sends it.
    RealInput::xdotool(QStringLiteral("key ctrl+c"));
    QTRY_COMPARE(readClipboard(), colour);
    QVERIFY(grabber->isVisible());

    RealInput::xdotool(QStringLiteral("keyup shift"));
    QVERIFY(waitForNoMagnifier(pointer));
    QVERIFY(grabber->isVisible());
}

QTEST_MAIN(GrabberMagnifierTest)

#include "grabbermagnifiertest.moc"
