// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "windowpicking.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "testwindow.h"

#include <KX11Extras>
#include <NETWM>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QX11Info>

using namespace WindowPicking;

namespace
{
// _NET_MOVERESIZE_WINDOW's flags: north-west gravity, x and y given, from a pager.
constexpr int northWestFromPager = 1 | (1 << 8) | (1 << 9) | (2 << 12);

// Starts at (0, 0) and takes only the size from the virtual geometry, which spans all screens.
QRect screenRect()
{
    return QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->virtualGeometry().size());
}

bool contains(const WindowList &windows, WId id)
{
    return std::any_of(windows.begin(), windows.end(), [id](const PickableWindow &window) {
        return window.win() == id;
    });
}

// Takes a new list on each call, so a change of stacking between two calls shows in the result.
// Gives 0, which is no window's id, where nothing is found.
WId pointedAt(const QPoint &point)
{
    const WindowList windows = pickableWindows();
    const PointedWindow pointed = windowAt(windows, point, screenRect());
    return pointed.window ? pointed.window->win() : 0;
}
}

// The tests share the two windows and run in the order of their declaration. Each one that raises
// the lower window has to put the upper one back on top before it ends, as later tests rely on
// that.
class WindowPickingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void titleBarGivesTheFrameInsideGivesTheClientArea();
    void stackingOrderBottomToTop();
    void higherWindowWinsWhereTheyOverlap();
    void minimisedWindowIsNeverPointedAt();
    void otherDesktopNeverAllDesktopsAlways();
    void partlyOffScreenWindowIsClipped();
    void pointNoWindowCoversKeepsThePointedWindow();

private:
    std::unique_ptr<TestWindow> lower;
    std::unique_ptr<TestWindow> upper;
};

void WindowPickingTest::initTestCase()
{
    // The requested areas overlap from (450, 350) to (599, 499), which leaves the lower window's
    // title bar and top left part uncovered.
    lower = std::make_unique<TestWindow>(Qt::yellow, QRect(200, 200, 400, 300), QStringLiteral("lower"));
    upper = std::make_unique<TestWindow>(Qt::cyan, QRect(450, 350, 300, 250), QStringLiteral("upper"));
    QVERIFY(lower->showManaged());
    QVERIFY(upper->showManaged());
    QVERIFY(upper->raiseOnTop());
}

void WindowPickingTest::titleBarGivesTheFrameInsideGivesTheClientArea()
{
    const QRect frame = lower->frameRect();
    const QRect client = lower->clientRect();
    QVERIFY(frame.contains(client));
    // Without a title bar the point computed below would lie in the client area and the frame
    // could not be told from it.
    QVERIFY(client.top() > frame.top());

    const WindowList windows = pickableWindows();
    // Halfway between the two top edges: with a frame at 172 and a client area at 200 this is y
    // 186.
    const QPoint onTitleBar(client.left() + 20, (frame.top() + client.top()) / 2);
    PointedWindow pointed = windowAt(windows, onTitleBar, screenRect());
    QVERIFY(pointed.window);
    QCOMPARE(pointed.window->win(), lower->winId());
    QCOMPARE(pointed.rect, frame);

    // Same window and same list, only the point differs, so the change from frame to client area
    // comes from the position alone.
    pointed = windowAt(windows, client.topLeft() + QPoint(20, 20), screenRect());
    QCOMPARE(pointed.window->win(), lower->winId());
    QCOMPARE(pointed.rect, client);
    QCOMPARE(pointed.window->iconName(), QStringLiteral("lower"));
}

void WindowPickingTest::stackingOrderBottomToTop()
{
    const WindowList windows = pickableWindows();
    QVERIFY(contains(windows, lower->winId()));
    QVERIFY(contains(windows, upper->winId()));
    // The last entry is the top-most window, which initTestCase() made the upper one.
    QCOMPARE(windows.back().win(), upper->winId());
}

void WindowPickingTest::higherWindowWinsWhereTheyOverlap()
{
    // The upper window counts with its frame, since its title bar covers the lower one too.
    const QRect overlap = lower->clientRect().intersected(upper->frameRect());
    QVERIFY(!overlap.isEmpty());
    const QPoint inBoth = overlap.center();
    QCOMPARE(pointedAt(inBoth), upper->winId());
    // Swapping the order at the same point shows that the stacking decides, not the order in which
    // the windows were made.
    QVERIFY(lower->raiseOnTop());
    QCOMPARE(pointedAt(inBoth), lower->winId());
    QVERIFY(upper->raiseOnTop());
}

void WindowPickingTest::minimisedWindowIsNeverPointedAt()
{
    TestWindow window(Qt::magenta, QRect(900, 100, 200, 150), QStringLiteral("minimised"));
    QVERIFY(window.showManaged());
    const QPoint inside = window.clientRect().center();
    // Shows that the window can be picked here at first, so that its absence later comes from
    // minimising it.
    QCOMPARE(pointedAt(inside), window.winId());
    KX11Extras::minimizeWindow(window.winId());
    // The window manager handles the request in its own time, so the state is polled before the
    // list is read.
    QTRY_VERIFY(window.info().isMinimized());
    QVERIFY(!contains(pickableWindows(), window.winId()));
    // Something else may lie at this point, so only this window is ruled out instead of expecting
    // 0.
    QVERIFY(pointedAt(inside) != window.winId());
}

void WindowPickingTest::otherDesktopNeverAllDesktopsAlways()
{
    if (KX11Extras::numberOfDesktops() < 2) {
        QSKIP("the window manager offers one desktop only");
    }
    TestWindow window(Qt::darkGreen, QRect(900, 400, 200, 150), QStringLiteral("elsewhere"));
    QVERIFY(window.showManaged());
    const QPoint inside = window.clientRect().center();
    // Desktops are numbered from 1: from desktop 1 this picks 2, from any other it picks 1.
    const int other = KX11Extras::currentDesktop() == 1 ? 2 : 1;

    KX11Extras::setOnDesktop(window.winId(), other);
    QTRY_VERIFY(!window.info().isOnCurrentDesktop());
    QVERIFY(!contains(pickableWindows(), window.winId()));

    KX11Extras::setOnAllDesktops(window.winId(), true);
    QTRY_VERIFY(window.info().onAllDesktops());
    // Polled as well, because the window has to come back on screen after its desktop state has
    // changed.
    QTRY_VERIFY(contains(pickableWindows(), window.winId()));
    QTRY_COMPARE(pointedAt(inside), window.winId());
}

void WindowPickingTest::partlyOffScreenWindowIsClipped()
{
    const QRect screen = screenRect();
    // The window is 300 by 250 with its corner 150 and 100 pixels from the screen's edges, so
    // about half of it is to hang over on each side.
    TestWindow window(Qt::darkBlue, QRect(screen.width() - 150, screen.height() - 100, 300, 250), QStringLiteral("off screen"));
    QVERIFY(window.showManaged());
    // The window manager may keep a new window, and a program's own moves, on
    // the screen (KWin does); a pager's move, as a user's drag, goes past the edge.
    NETRootInfo(QX11Info::connection(), NET::Properties())
        .moveResizeWindowRequest(window.winId(), northWestFromPager, screen.width() - 150, screen.height() - 100, 0, 0);
    // Also makes sure that the window really crosses both edges, without which clipping would have
    // nothing to cut.
    QTRY_VERIFY(window.frameRect().right() > screen.right());
    QTRY_VERIFY(window.clientRect().bottom() > screen.bottom());

    const QRect client = window.clientRect();
    const WindowList windows = pickableWindows();
    const PointedWindow pointed = windowAt(windows, client.topLeft() + QPoint(10, 10), screen);
    QVERIFY(pointed.window);
    QCOMPARE(pointed.window->win(), window.winId());
    QCOMPARE(pointed.rect, client.intersected(screen));
    // Compared with the screen itself, so this holds only if the rectangle was cut at that edge.
    QCOMPARE(pointed.rect.right(), screen.right());
    QCOMPARE(pointed.rect.bottom(), screen.bottom());
}

void WindowPickingTest::pointNoWindowCoversKeepsThePointedWindow()
{
    QVERIFY(upper->raiseOnTop());
    const QImage desktop = GrabberTestUtil::desktopNow();
    auto grabber = GrabberTestUtil::startGrabber();
    QVERIFY(grabber);
    InputDriver input = InputDriver::forWidget(grabber.get());
    // Near the lower window's left side, where the upper window does not cover it.
    const QPoint inside = lower->clientRect().topLeft() + QPoint(20, 60);
    input.move(inside);
    // No window lies at the screen's far corner, not even a desktop window.
    input.move(QPoint(1850, 1000));
    const QImage overlay = grabber->grab().toImage();
    // The lower window's own colour in the overlay, though the pointer has left it, shows that it
    // is still the pointed one.
    QCOMPARE(QColor(overlay.pixel(inside + QPoint(10, 10))), QColor(Qt::yellow));

    QSignalSpy grabbed(grabber.get(), &Grabber::regionGrabbed);
    input.click(QPoint(1850, 1000));
    input.key(Qt::Key_Return);
    QVERIFY(grabbed.wait(2000));
    // The click in the empty corner has chosen the lower window, so the picture's position is that
    // window's corner and not the clicked point.
    QCOMPARE(grabbed.first().at(1).toPoint(), lower->clientRect().topLeft());
}

QTEST_MAIN(WindowPickingTest)

#include "windowpickingtest.moc"
