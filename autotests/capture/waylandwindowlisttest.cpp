// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The windows the capture backend lists for picking in KWin's Wayland
// session, against KWin's own view of them: every window of the stacking
// order bottom first, with KWin's frame in device pixels, minimised ones
// left out; alone and with a picture of the desktop.

#include "capturebackend.h"
#include "directcapture.h"
#include "kwinscript.h"
#include "kwintestdesktop.h"
#include "testwindow.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace
{
// KWin's ids of the windows, bottom of the stacking order first.
QStringList kwinStackingOrder()
{
    // The script answers with an array of id strings. slice() copies the client list first,
    // because sort() reorders in place. The ascending sort on stackingOrder puts the bottom window
    // at index 0, and minimised clients are dropped afterwards, so the rest keep their relative
    // order.
    QStringList order;
    const QJsonArray windows = KWinScript::run(QStringLiteral(R"(
const clients = workspace.clientList().slice().sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
answer(clients.filter(function (c) { return !c.minimized; }).map(function (c) { return c.internalId.toString(); }));
)"))
                                   .toArray();
    for (const QJsonValue &id : windows) {
        order << id.toString();
    }
    return order;
}

// Goes over all clients and sets the flag on the one whose id matches. An id that KWin does not
// know changes nothing and the script still answers true, so a caller has to look at KWin's state
// to see the effect.
void setMinimized(const QString &id, bool minimized)
{
    KWinScript::run(QStringLiteral("for (const c of workspace.clientList()) { if (c.internalId.toString() === \"%1\") { c.minimized = %2; } }\nanswer(true);")
                        .arg(id, minimized ? QStringLiteral("true") : QStringLiteral("false")));
}
}

class WaylandWindowListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listHoldsKWinsWindowsInStackingOrder_data();
    void listHoldsKWinsWindowsInStackingOrder();

private:
    WindowList listed(bool withPicture);

    // Declared before the windows, so it is destroyed after them.
    KWinTestDesktop desktop;
    std::unique_ptr<TestWindow> lower;
    std::unique_ptr<TestWindow> upper;
    std::unique_ptr<TestWindow> minimised;
};

// Sets up the windows once for both data rows. A skip here makes QTest leave out the test function
// too, so on X11 nothing below runs.
void WaylandWindowListTest::initTestCase()
{
    if (!TestDesktop::isWaylandSession()) {
        QSKIP("the X11 window list has its own tests");
    }
    QVERIFY(desktop.isValid());
    // The first two overlap: lower covers x 200 to 599 and y 200 to 499, upper starts at (450,
    // 350), so they share 150 × 150 pixels. The third lies apart from both.
    lower = std::make_unique<TestWindow>(Qt::yellow, QRect(200, 200, 400, 300), QStringLiteral("lower"));
    upper = std::make_unique<TestWindow>(Qt::cyan, QRect(450, 350, 300, 250), QStringLiteral("upper"));
    minimised = std::make_unique<TestWindow>(Qt::magenta, QRect(900, 100, 200, 150), QStringLiteral("minimised"));
    for (TestWindow *window : {lower.get(), upper.get(), minimised.get()}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QVERIFY(desktop.place(lower.get(), QPoint(200, 200)));
    QVERIFY(desktop.place(upper.get(), QPoint(450, 350)));
    // The order matters: upper is activated last, and the test later expects it above lower.
    QVERIFY(desktop.activate(lower.get()));
    QVERIFY(desktop.activate(upper.get()));
    // The id that setMinimized() needs is KWin's, so the window is looked up by process and
    // caption. Only the start of the caption is compared, so a suffix does no harm.
    const QVector<TestDesktop::Window> mine = desktop.windowsOf(QCoreApplication::applicationPid());
    const auto found = std::find_if(mine.cbegin(), mine.cend(), [](const TestDesktop::Window &window) {
        return window.caption.startsWith(QLatin1String("minimised"));
    });
    QVERIFY(found != mine.cend());
    setMinimized(found->id, true);
    QVERIFY(QTest::qWaitFor([] {
        return kwinStackingOrder().size() >= 2;
    }));
}

// Gets the list in one of the two ways the backend offers: asked for directly, or taken from a
// desktop capture once that has finished. A capture that takes longer than ten seconds gives an
// empty list, which then fails the comparison of titles.
WindowList WaylandWindowListTest::listed(bool withPicture)
{
    if (!withPicture) {
        return CaptureBackend::instance()->pickableWindows();
    }
    std::unique_ptr<DirectCapture> capture(CaptureBackend::instance()->captureDesktop(nullptr, true));
    // Connected before start(), so a signal sent during start() is recorded as well.
    QSignalSpy finished(capture.get(), &DirectCapture::finished);
    capture->start();
    // isFinished() comes first: wait() only returns true for a further signal, so for a capture
    // that ended inside start() it would run into the timeout.
    if (!capture->isFinished() && !finished.wait(10000)) {
        return {};
    }
    return capture->takeWindows();
}

void WaylandWindowListTest::listHoldsKWinsWindowsInStackingOrder_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("listed alone") << false;
    QTest::newRow("with a picture of the desktop, as for the overlay") << true;
}

void WaylandWindowListTest::listHoldsKWinsWindowsInStackingOrder()
{
    QFETCH(bool, withPicture);
    // KWin's view is read before the backend is asked, and the two are compared as they stand, so
    // no window may open, close or move in between.
    const QVector<TestDesktop::Window> kwin = desktop.windows();
    const QStringList order = kwinStackingOrder();
    const WindowList windows = listed(withPicture);

    QStringList titles;
    QStringList expectedTitles;
    for (const QString &id : order) {
        // The stacking order holds only ids, so each is turned into its caption here to be
        // comparable with the backend's titles.
        const auto window = std::find_if(kwin.cbegin(), kwin.cend(), [&id](const TestDesktop::Window &known) {
            return known.id == id;
        });
        QVERIFY(window != kwin.cend());
        expectedTitles << window->caption;
    }
    for (const PickableWindow &window : windows) {
        titles << window.iconName();
        // The backend's entries are matched by caption, not id. With two windows of one caption
        // the first would be taken, so the captions on the desktop have to differ.
        const auto known = std::find_if(kwin.cbegin(), kwin.cend(), [&window](const TestDesktop::Window &candidate) {
            return candidate.caption == window.iconName();
        });
        QVERIFY2(known != kwin.cend(), qPrintable(window.iconName()));
        QCOMPARE(window.frameRect(), known->frame);
    }
    // Compares number, titles and order at once: a window too many, one missing or two swapped all
    // fail here.
    QCOMPARE(titles, expectedTitles);
    // indexOf() gives -1 for a missing title, so with both windows missing this is -1 < -1 and
    // fails.
    QVERIFY(titles.indexOf(QStringLiteral("lower")) < titles.indexOf(QStringLiteral("upper")));
    QVERIFY(!titles.contains(QStringLiteral("minimised")));
}

QTEST_MAIN(WaylandWindowListTest)

#include "waylandwindowlisttest.moc"
