// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The grabber's life between captures: what it freezes leaves out the
// program's own windows hidden as the capture starts, and a grabber reset
// after a capture shows and does what a new one does.

#include "grabber.h"
#include "grabbertestutil.h"
#include "inputdriver.h"
#include "testwindow.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

#include <memory>

using namespace GrabberTestUtil;

namespace
{
// A window of this program over the desktop, outside the window manager's
// hands, as a menu or the overlay itself is.
class Popup : public QWidget
{
public:
    explicit Popup(const QRect &geometry)
        : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setGeometry(geometry);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::magenta);
        setPalette(colours);
        setAutoFillBackground(true);
    }
};

// Counts the paints of a widget that cover all of it.
class WholePaints : public QObject
{
public:
    explicit WholePaints(QWidget *widget)
        : widget(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget && event->type() == QEvent::Paint && QRegion(widget->rect()).subtracted(static_cast<QPaintEvent *>(event)->region()).isEmpty()) {
            ++count;
        }
        return false;
    }

private:
    QWidget *widget;
};

// What a capture shows and hands over, step by step.
struct Observed {
    // Whether the window was on the screen before the desktop was read.
    bool mappedAtOnce = false;
    // Paints of the whole overlay once it is up, before any input.
    int wholePaints = 0;
    QRect geometry;
    bool hasInput = false;
    QImage opened;
    QImage pointing;
    QImage dragged;
    QPixmap picture;
    QPoint topLeft;
};

bool isViewable(QWidget *window)
{
    xcb_connection_t *connection = QX11Info::connection();
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, xcb_window_t(window->winId())), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

// The screen once it shows what the overlay paints after the input (a
// compositing window manager shows it a frame or more later).
QImage screenAfterInput(Grabber *grabber)
{
    QTest::qWait(60);
    QImage shown = desktopNow();
    (void)QTest::qWaitFor([&] {
        const QImage painted = grabber->grab().toImage();
        shown = desktopNow();
        return differingPixels(shown, painted) == 0;
    });
    return shown;
}

// Shows the grabber as the tray does, points at the window at inside, drags
// from from to to and confirms.
Observed observe(Grabber *grabber, const QPoint &inside, const QPoint &from, const QPoint &to)
{
    Observed seen;
    const WholePaints paints(grabber);
    grabber->show();
    seen.mappedAtOnce = isViewable(grabber);
    if (!QTest::qWaitFor([&] {
            return grabber->isVisible() && grabber->width() > 0;
        })
        || !QTest::qWaitForWindowExposed(grabber)) {
        return seen;
    }
    // Longer than Qt takes to paint a window again that it was asked to when shown.
    QTest::qWait(150);
    seen.wholePaints = paints.count;
    seen.geometry = grabber->geometry();
    seen.hasInput = QWidget::keyboardGrabber() == grabber && QWidget::mouseGrabber() == grabber;
    seen.opened = screenAfterInput(grabber);
    InputDriver input = InputDriver::forWidget(grabber);
    input.move(inside);
    seen.pointing = screenAfterInput(grabber);
    input.drag(from, to);
    seen.dragged = screenAfterInput(grabber);
    seen.picture = confirm(grabber, &seen.topLeft);
    return seen;
}
}

class GrabberLifecycleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowHiddenWithTheRequestIsNotInThePicture();
    void resetGrabberShowsAndDoesWhatANewOneDoes_data();
    void resetGrabberShowsAndDoesWhatANewOneDoes();
};

void GrabberLifecycleTest::windowHiddenWithTheRequestIsNotInThePicture()
{
    const QRect area(200, 150, 320, 240);
    const QImage before = desktopNow().copy(area);

    Popup popup(area);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QVERIFY(QTest::qWaitFor([&] {
        return desktopNow().copy(area) != before;
    }));

    // The request and the hide come in one go, as when a menu entry starts a capture.
    Grabber grabber;
    grabber.show();
    popup.hide();
    QVERIFY(QTest::qWaitFor([&] {
        return grabber.isVisible() && grabber.width() > 0;
    }));
    QVERIFY(QTest::qWaitForWindowExposed(&grabber));

    InputDriver input = InputDriver::forWidget(&grabber);
    input.drag(area.topLeft(), area.bottomRight());
    QPoint topLeft;
    const QPixmap picture = confirm(&grabber, &topLeft);
    QCOMPARE(topLeft, area.topLeft());
    QCOMPARE(differingPixels(picture.toImage(), before), 0);
}

void GrabberLifecycleTest::resetGrabberShowsAndDoesWhatANewOneDoes_data()
{
    QTest::addColumn<int>("before");
    // Whether the next capture waits until the memory the overlay was painted in has gone back.
    QTest::addColumn<bool>("released");
    QTest::newRow("a rectangle confirmed") << 0 << false;
    QTest::newRow("a window chosen, then Esc") << 1 << false;
    QTest::newRow("a drag under way, then Esc") << 2 << false;
    QTest::newRow("a rectangle moved with the keys, then Esc") << 3 << false;
    QTest::newRow("a rectangle confirmed, paint memory released") << 0 << true;
    QTest::newRow("a window chosen, then Esc, paint memory released") << 1 << true;
}

void GrabberLifecycleTest::resetGrabberShowsAndDoesWhatANewOneDoes()
{
    QFETCH(int, before);
    QFETCH(bool, released);
    TestWindow red(Qt::red, QRect(300, 200, 400, 300), QStringLiteral("red"));
    QVERIFY(red.showManaged());
    const QPoint start(120, 700);
    const QPoint inside = red.clientRect().center();
    const QPoint from(900, 150);
    const QPoint to(1300, 420);

    const QImage desktop = desktopNow();
    QCursor::setPos(start);
    auto fresh = std::make_unique<Grabber>();
    const Observed expected = observe(fresh.get(), inside, from, to);
    QVERIFY(!expected.picture.isNull());
    fresh.reset();

    Grabber used;
    QCursor::setPos(QPoint(1500, 900));
    used.show();
    QVERIFY(QTest::qWaitFor([&] {
        return used.isVisible() && used.width() > 0;
    }));
    InputDriver input = InputDriver::forWidget(&used);
    switch (before) {
    case 0: {
        input.drag(QPoint(40, 40), QPoint(200, 300));
        QPoint topLeft;
        QVERIFY(!confirm(&used, &topLeft).isNull());
        break;
    }
    case 1:
        input.move(inside);
        input.click(inside);
        input.key(Qt::Key_Escape);
        break;
    case 2:
        input.press(QPoint(50, 60));
        input.move(QPoint(700, 800));
        input.key(Qt::Key_Escape);
        break;
    case 3:
        input.drag(QPoint(40, 40), QPoint(200, 300));
        input.key(Qt::Key_Right);
        input.key(Qt::Key_Down);
        input.key(Qt::Key_Escape);
        break;
    }
    used.reset();
    QVERIFY(!used.isVisible());
    QVERIFY(!QWidget::keyboardGrabber());
    QVERIFY(!QWidget::mouseGrabber());
    // The windows the overlay covered have painted themselves again, as they
    // have by the time a user asks for the next capture.
    QVERIFY(QTest::qWaitFor([&] {
        return differingPixels(desktopNow(), desktop) == 0;
    }));
    if (released) {
        QVERIFY(QTest::qWaitFor([&] {
            return used.backingStore()->size() == QSize(1, 1);
        }));
    }

    QCursor::setPos(start);
    const Observed seen = observe(&used, inside, from, to);
    QVERIFY(!expected.mappedAtOnce);
    QVERIFY(!seen.mappedAtOnce);
    // Each screen-sized paint costs tens of milliseconds as the user starts to point.
    QVERIFY2(expected.wholePaints <= 1, qPrintable(QString::number(expected.wholePaints)));
    QVERIFY2(seen.wholePaints <= 1, qPrintable(QString::number(seen.wholePaints)));
    QCOMPARE(seen.geometry, expected.geometry);
    QVERIFY(seen.hasInput);
    QCOMPARE(seen.hasInput, expected.hasInput);
    QCOMPARE(differingPixels(seen.opened, expected.opened), 0);
    QCOMPARE(differingPixels(seen.pointing, expected.pointing), 0);
    QCOMPARE(differingPixels(seen.dragged, expected.dragged), 0);
    QCOMPARE(seen.topLeft, expected.topLeft);
    QCOMPARE(differingPixels(seen.picture.toImage(), expected.picture.toImage()), 0);
    // The opened overlay shows the desktop as it was: neither the last
    // capture's overlay nor its choice is left in it.
    QVERIFY(differingPixels(seen.opened, seen.dragged) > 0);
}

QTEST_MAIN(GrabberLifecycleTest)

#include "grabberlifecycletest.moc"
