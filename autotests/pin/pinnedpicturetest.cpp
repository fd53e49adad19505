// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Pictures pinned to the screen as the user meets them: read back from the X
// server pixel for pixel, above a window raised after them, moved, zoomed,
// made translucent, copied and closed with the session's real pointer and
// keyboard.

#include "pinnedpicture.h"

#include "clipboardreader.h"
#include "notificationlog.h"
#include "patternwindow.h"
#include "picturecompare.h"
#include "plainxconnection.h"
#include "shownwindows.h"
#include "testwindow.h"
#include "unmapwait.h"
#include "xdotool.h"

#include <KWindowSystem>
#include <KX11Extras>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

namespace
{
// Pins pictures to the screen, works on them with xdotool and reads the screen back to see what is
// really shown. A test makes its picture with picture(), shows it with pinShown() and compares
// pixels with waitShown(). The window manager, the input and the drawing all take their time, so
// the tests poll for a state instead of reading it once. Positions in Qt and pixels on the screen
// are treated as the same numbers, which initTestCase() makes sure of. cleanup() closes the pins
// that are left, so each test starts without any.
const QSize pictureSize(240, 160);

// Cuts a piece of pictureSize out of a pattern that is larger by seed in both directions. With
// seed 40 the pattern is 280 by 200 and the piece runs from 40, 40 to 279, 199, so for a seed of 0
// or more the cut stays inside the pattern.
QImage picture(int seed)
{
    QImage image = pattern(pictureSize + QSize(seed, seed)).copy(QRect(QPoint(seed, seed), pictureSize));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Gives 300, 200 as "300 200". Callers split it at the space, since xdotool takes x and y as two
// arguments.
QString at(const QPoint &point)
{
    return QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
}
}

class PinnedPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void showsThePicture1to1AboveANewlyRaisedWindow();
    void severalAtOnce();
    void closes_data();
    void closes();
    void dragMovesIt();
    void wheelZoomsIt();
    void ctrlWheelMakesItTranslucent();
    void ctrlCCopiesThePicture();

private:
    PinnedPicture *pinShown(const QImage &shown, const QPoint &topLeft);
    // Until the screen shows @p expected at @p topLeft; the first difference otherwise.
    QString waitShown(const QPoint &topLeft, const QImage &expected);

    // One connection for all tests, used for pixels and for window properties.
    PlainXConnection x;
};

// Test mode keeps QStandardPaths away from the user's own settings and data. The ratio must be 1:
// at 2, a pin of 240 by 160 would cover 480 by 320 pixels and no comparison with the screen would
// fit.
void PinnedPictureTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(x.isValid());
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
}

// Runs after each test and data row, also a failed one. It waits until the pins are gone, as
// severalAtOnce() counts the pins and would find one too many.
void PinnedPictureTest::cleanup()
{
    const auto pins = ShownWindows::all<PinnedPicture>();
    for (PinnedPicture *pin : pins) {
        pin->close();
    }
    QTRY_VERIFY(ShownWindows::all<PinnedPicture>().isEmpty());
}

// Returns the pin once it is exposed and its frame lies at topLeft, or null when either wait runs
// out, so check the result before use. KWindowInfo reads the geometry when it is built, so a new
// one is made for each try. After a null the window may still be open; cleanup() closes it.
PinnedPicture *PinnedPictureTest::pinShown(const QImage &shown, const QPoint &topLeft)
{
    PinnedPicture *pin = PinnedPicture::pin(shown, topLeft);
    if (!QTest::qWaitForWindowExposed(pin) || !QTest::qWaitFor([&] {
            return KWindowInfo(pin->winId(), NET::WMFrameExtents).frameGeometry().topLeft() == topLeft;
        })) {
        return nullptr;
    }
    return pin;
}

// Polls until the area matches and returns an empty string, or the last difference when the time
// is up. Callers compare with QString(), so a failure prints what differs.
QString PinnedPictureTest::waitShown(const QPoint &topLeft, const QImage &expected)
{
    QString difference;
    (void)QTest::qWaitFor([&] {
        difference = firstDifference(x.read(QRect(topLeft, expected.size())), expected);
        return difference.isEmpty();
    });
    return difference;
}

void PinnedPictureTest::showsThePicture1to1AboveANewlyRaisedWindow()
{
    const QImage shown = picture(0);
    const QPoint topLeft(300, 200);
    QPointer<PinnedPicture> pin = pinShown(shown, topLeft);
    QVERIFY(pin);
    QCOMPARE(pin->frameGeometry(), QRect(topLeft, pictureSize));
    QCOMPARE(waitShown(topLeft, shown), QString());

    // A window over the whole picture, shown, activated and raised after it.
    TestWindow red(Qt::red, QRect(200, 150, 500, 400), QStringLiteral("raised later"));
    QVERIFY(red.showManaged());
    KX11Extras::forceActiveWindow(red.winId());
    KWindowSystem::raiseWindow(red.winId());
    // Activating and raising are requests that the window manager carries out later, so the test
    // waits for their effect.
    QTRY_COMPARE(KX11Extras::activeWindow(), red.winId());
    const QRect redClient = red.clientRect();
    // The pin covers 300 to 539 by 200 to 359. Unless the red window really reaches under all of
    // it, the last comparison would prove nothing.
    QVERIFY(redClient.contains(QRect(topLeft, pictureSize)));
    // The window is up: it shows where the picture is not.
    QTRY_COMPARE(QColor(x.read(QRect(redClient.topLeft() + QPoint(10, 10), QSize(1, 1))).pixel(0, 0)), QColor(Qt::red));
    // waitShown() is content with the first match, which a look taken before the restacking would
    // also give. The pause lets a wrongly covered pin show itself.
    QTest::qWait(200);
    QCOMPARE(waitShown(topLeft, shown), QString());
}

void PinnedPictureTest::severalAtOnce()
{
    const QImage first = picture(0);
    // Another seed and the mirroring make the second picture differ from the first, so pins that
    // swapped or shared a picture would be noticed.
    const QImage second = picture(40).mirrored(true, false);
    QVERIFY(pinShown(first, QPoint(100, 100)));
    QPointer<PinnedPicture> secondPin = pinShown(second, QPoint(600, 500));
    QVERIFY(secondPin);
    QCOMPARE(waitShown(QPoint(100, 100), first), QString());
    QCOMPARE(waitShown(QPoint(600, 500), second), QString());
    QCOMPARE(ShownWindows::all<PinnedPicture>().size(), 2);
}

void PinnedPictureTest::closes_data()
{
    // The arguments that follow the pointer move in the same xdotool call: a key, or two clicks of
    // button 1, 80 ms apart.
    QTest::addColumn<QStringList>("input");
    QTest::newRow("Esc") << QStringList{QStringLiteral("key"), QStringLiteral("Escape")};
    QTest::newRow("double click") << QStringList{QStringLiteral("click"),
                                                 QStringLiteral("--repeat"),
                                                 QStringLiteral("2"),
                                                 QStringLiteral("--delay"),
                                                 QStringLiteral("80"),
                                                 QStringLiteral("1")};
}

void PinnedPictureTest::closes()
{
    QFETCH(QStringList, input);
    // The window under it shows once it is gone; another pin stays.
    TestWindow below(Qt::blue, QRect(100, 100, 500, 400), QStringLiteral("below"));
    QVERIFY(below.showManaged());
    const QImage other = picture(20);
    QVERIFY(pinShown(other, QPoint(900, 300)));
    // Counted from the client area, not the frame, so that only blue lies under the pin: 50 + 240
    // and 50 + 160 stay within 500 by 400.
    const QPoint topLeft = below.clientRect().topLeft() + QPoint(50, 50);
    QPointer<PinnedPicture> pin = pinShown(picture(0), topLeft);
    QVERIFY(pin);
    // A key goes to the window with the focus. Without this, Esc could reach the other pin or the
    // blue window.
    QVERIFY(Xdotool::activate(pin));
    Xdotool::run(QStringList{QStringLiteral("mousemove")} + at(pin->frameGeometry().center()).split(QLatin1Char(' ')) + input);
    // QPointer turns null when its object is deleted, so closing has to delete the pin; hiding it
    // is not enough.
    QTRY_VERIFY(!pin);
    QImage blue(pictureSize, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QCOMPARE(waitShown(topLeft, blue), QString());
    QCOMPARE(waitShown(QPoint(900, 300), other), QString());
}

void PinnedPictureTest::dragMovesIt()
{
    const QImage shown = picture(0);
    QPointer<PinnedPicture> pin = pinShown(shown, QPoint(300, 200));
    QVERIFY(pin);
    // The drag goes from 330, 220 by way of 410, 265 to 490, 310, so the pointer moves more than
    // once while the button is down.
    const QPoint from = pin->frameGeometry().topLeft() + QPoint(30, 20);
    const QPoint to = from + QPoint(160, 90);
    Xdotool::run(
        QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1").arg(at(from), at((from + to) / 2), at(to)).split(QLatin1Char(' ')));
    // The corner must move by the same 160, 90 as the pointer, to 460, 290, without jumping to the
    // pointer.
    const QPoint moved = QPoint(300, 200) + (to - from);
    QTRY_COMPARE(pin->frameGeometry().topLeft(), moved);
    QCOMPARE(waitShown(moved, shown), QString());
}

void PinnedPictureTest::wheelZoomsIt()
{
    const QImage shown = picture(0);
    QPointer<PinnedPicture> pin = pinShown(shown, QPoint(300, 200));
    QVERIFY(pin);
    // The pointer is at the centre, so a zoom around the pointer would shift the corner and fail
    // the comparison.
    const QPoint inside = pin->frameGeometry().center();
    // Up: larger by a quarter, the top-left corner in place.
    Xdotool::run(QStringList{QStringLiteral("mousemove")} + at(inside).split(QLatin1Char(' ')) + QStringList{QStringLiteral("click"), QStringLiteral("4")});
    // 240 and 160 times 1.25.
    const QSize larger(300, 200);
    QTRY_COMPARE(pin->frameGeometry(), QRect(QPoint(300, 200), larger));
    QImage zoomed(larger, QImage::Format_RGB32);
    QPainter painter(&zoomed);
    // The enlarged pixels are interpolated, so the expected picture needs smooth scaling too;
    // plain scaling would give other colours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(zoomed.rect(), shown);
    painter.end();
    QCOMPARE(waitShown(QPoint(300, 200), zoomed), QString());

    // Down again: the picture 1:1.
    Xdotool::run({QStringLiteral("click"), QStringLiteral("5")});
    // The step down must undo the step up exactly. Taking a quarter off 300 by 200 would give 225
    // by 150 instead.
    QTRY_COMPARE(pin->frameGeometry(), QRect(QPoint(300, 200), pictureSize));
    QCOMPARE(waitShown(QPoint(300, 200), shown), QString());
}

void PinnedPictureTest::ctrlWheelMakesItTranslucent()
{
    const QImage shown = picture(0);
    TestWindow below(Qt::blue, QRect(250, 150, 400, 300), QStringLiteral("below"));
    QVERIFY(below.showManaged());
    QPointer<PinnedPicture> pin = pinShown(shown, QPoint(300, 200));
    QVERIFY(pin);
    // Asks the X server anew at each call. A window without the property counts as opaque;
    // otherwise the value is a share of 0xffffffff, so 0xcccccccc is 0.8.
    const auto opacity = [&] {
        const QVector<quint32> values = x.property(xcb_window_t(pin->winId()), "_NET_WM_WINDOW_OPACITY");
        return values.isEmpty() ? 1.0 : values.first() / double(0xffffffffu);
    };
    QCOMPARE(opacity(), 1.0);
    const QStringList overIt = QStringList{QStringLiteral("mousemove")} + at(pin->frameGeometry().center()).split(QLatin1Char(' '));
    // Ctrl and two notches of the wheel, up (button 4) or down (5).
    const auto ctrlWheel = [&](const QString &button) {
        // Ctrl goes down and up in the same call as the clicks, so it is held for both notches and
        // not left pressed for the session.
        Xdotool::run(overIt
                     + QStringList{QStringLiteral("keydown"),
                                   QStringLiteral("ctrl"),
                                   QStringLiteral("click"),
                                   QStringLiteral("--repeat"),
                                   QStringLiteral("2"),
                                   button,
                                   QStringLiteral("keyup"),
                                   QStringLiteral("ctrl")});
    };
    // Down: four fifths opaque, the size kept.
    ctrlWheel(QStringLiteral("5"));
    QTRY_VERIFY2(std::abs(opacity() - 0.8) < 0.001, qPrintable(QString::number(opacity())));
    // The wheel alone zooms, so an unchanged size shows that Ctrl took the notches away from the
    // zoom.
    QCOMPARE(pin->frameGeometry().size(), pictureSize);
    // The opacity is only a property of the window; without a compositor the pixels on the screen
    // stay as they are and there is nothing to check.
    if (UnmapWait::compositorRuns()) {
        // The compositor shows the window below through it.
        const QPoint probe(40, 30);
        QTRY_VERIFY2(
            [&] {
                const QColor seen = x.read(QRect(QPoint(300, 200) + probe, QSize(1, 1))).pixelColor(0, 0);
                const QColor own = shown.pixelColor(probe);
                // The expected mix is 0.8 of the pin and 0.2 of Qt::blue, which has blue 255 and
                // red 0. A pixel with blue 100 and red 100 should be seen as 80 + 51 = 131 and 80.
                // The margin of 3 leaves room for rounding.
                return std::abs(seen.blue() - qRound(own.blue() * 0.8 + 255 * 0.2)) <= 3 && std::abs(seen.red() - qRound(own.red() * 0.8)) <= 3;
            }(),
            "the window below does not show through");
    }
    // Up again: opaque.
    ctrlWheel(QStringLiteral("4"));
    QTRY_COMPARE(opacity(), 1.0);
    QCOMPARE(waitShown(QPoint(300, 200), shown), QString());
}

void PinnedPictureTest::ctrlCCopiesThePicture()
{
    const QImage shown = picture(30);
    QPointer<PinnedPicture> pin = pinShown(shown, QPoint(300, 200));
    QVERIFY(pin);
    QVERIFY(Xdotool::activate(pin));
    // Made before the key press, so that it is there when the notification comes.
    const NotificationLog notifications;
    Xdotool::key(QStringLiteral("ctrl+c"));
    // QImage counts pictures of different formats as unequal, so the PNG is brought to the format
    // of picture() first.
    QTRY_COMPARE(ClipboardReader::png().convertToFormat(QImage::Format_RGB32), shown);
    // Where notifications are not recorded, the clipboard alone decides.
    if (NotificationLog::isRecording()) {
        QVERIFY(!notifications.waitFor(QStringLiteral("copied")).isEmpty());
    }
    // Still there.
    QVERIFY(pin && pin->isVisible());
}

QTEST_MAIN(PinnedPictureTest)

#include "pinnedpicturetest.moc"
