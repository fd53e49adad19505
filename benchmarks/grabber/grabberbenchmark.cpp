// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Prints what a capture costs on the current X screen: the desktop grab, the
// picture handed out, the grey copies, init() up to the overlay being
// painted, and the CPU time of one mouse move while a rectangle is dragged
// (and the part of it spent in the paint handler), with the magnifier that
// follows the drag and without it.
//
//   VISTREL_TEST_SCREEN=3840x2160x24 scripts/test-session.sh build/bin/grabberbenchmark [ROUNDS [drag]]
//
// ROUNDS repeats the drag (the last one is printed); "drag" leaves out the
// capture figures.

#include "desktopgrab.h"
#include "grabber.h"
#include "graypicture.h"

#include <KIconEffect>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace
{
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double wallMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

double medianWallMs(int runs, const std::function<void()> &f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(wallMs(f));
    }
    return median(times);
}

// Waits until the X server has handled everything sent so far.
void syncX()
{
    xcb_connection_t *c = QX11Info::connection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

class PaintCounter : public QObject
{
public:
    qint64 pixels = 0;
    int paints = 0;
    // When the first repaint began, on the clock given.
    const QElapsedTimer *clock = nullptr;
    double firstPaintMs = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (paints == 0 && clock) {
                firstPaintMs = clock->nsecsElapsed() / 1e6;
            }
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region()) {
                pixels += qint64(r.width()) * r.height();
            }
        }
        return false;
    }
};

void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Until the repaint that the last event asked for has been painted and shown.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    syncX();
}

// Adds up the CPU time spent in the paint handler itself.
class TimedGrabber : public Grabber
{
public:
    double paintCpuMs = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const double start = cpuMs();
        Grabber::paintEvent(event);
        paintCpuMs += cpuMs() - start;
    }
};

struct DragFigures {
    double cpuPerMove;
    double pixelsPerMove;
    // The mean CPU time of the paint handler per move.
    double paintPerMove;
};

// CPU times are the median of batches of moves: other processes on the
// machine disturb single batches.
constexpr int batch = 25;

DragFigures drag(TimedGrabber *grabber, int moves, bool fullRepaint)
{
    PaintCounter counter;
    const QPoint from(grabber->width() / 10, grabber->height() / 10);
    // A right click drops any earlier rectangle.
    send(grabber, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    send(grabber, QEvent::MouseButtonRelease, from, Qt::RightButton, Qt::NoButton);
    send(grabber, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(grabber, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    settle();
    grabber->installEventFilter(&counter);
    grabber->paintCpuMs = 0;
    std::vector<double> batches;
    double start = cpuMs();
    for (int i = 1; i <= moves; ++i) {
        // A steady diagonal drag of 2 × 1 pixels per move.
        const QPoint pos = from + QPoint(2 * i, i);
        send(grabber, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        if (fullRepaint) {
            grabber->update();
        }
        settle();
        if (i % batch == 0) {
            const double now = cpuMs();
            batches.push_back((now - start) / batch);
            start = now;
        }
    }
    grabber->removeEventFilter(&counter);
    send(grabber, QEvent::MouseButtonRelease, from + QPoint(2 * moves, moves), Qt::LeftButton, Qt::NoButton);
    settle();
    return {median(batches), double(counter.pixels) / moves, grabber->paintCpuMs / moves};
}

DragFigures hover(TimedGrabber *grabber, int moves)
{
    PaintCounter counter;
    const QPoint from(grabber->width() / 3, grabber->height() / 3);
    grabber->installEventFilter(&counter);
    grabber->paintCpuMs = 0;
    std::vector<double> batches;
    double start = cpuMs();
    for (int i = 1; i <= moves; ++i) {
        send(grabber, QEvent::MouseMove, from + QPoint(i, i), Qt::NoButton, Qt::NoButton);
        settle();
        if (i % batch == 0) {
            const double now = cpuMs();
            batches.push_back((now - start) / batch);
            start = now;
        }
    }
    grabber->removeEventFilter(&counter);
    return {median(batches), double(counter.pixels) / moves, grabber->paintCpuMs / moves};
}

// The grab, the grey copy and init().
void printCaptureFigures()
{
    const QImage probe = DesktopGrab::grabRootWindowShm();
    std::printf("X screen %dx%d, shared memory %s\n", probe.width(), probe.height(), probe.isNull() ? "missing" : "present");

    std::printf("desktop grab, Qt                  %8.2f ms\n", medianWallMs(5, [] {
                    DesktopGrab::grabRootWindowQt();
                }));
    std::printf("desktop grab, shared memory       %8.2f ms\n", medianWallMs(15, [] {
                    DesktopGrab::grabRootWindowShm();
                }));
    std::printf("desktop grab, shm into a pixmap   %8.2f ms\n", medianWallMs(15, [] {
                    DesktopGrab::grabDesktop();
                }));

    const QPixmap grabbed = DesktopGrab::grabDesktop();
    // What a confirmed capture of the whole screen costs to hand out.
    std::printf("whole screen cut out, opaque      %8.2f ms\n", medianWallMs(9, [&] {
                    DesktopGrab::opaqueCopy(grabbed, grabbed.rect());
                }));
    std::printf("whole screen cut out, plain copy  %8.2f ms\n", medianWallMs(9, [&] {
                    grabbed.copy();
                }));

    const QImage desktop = grabbed.toImage();
    std::printf("grey copy, KIconEffect::toGray    %8.2f ms\n",
                medianWallMs(5, [&] {
                    QImage copy = desktop.copy();
                    KIconEffect::toGray(copy, 1.0f);
                }) - medianWallMs(5, [&] {
                    desktop.copy();
                }));
    std::printf("grey copy, Format_Grayscale8      %8.2f ms\n", medianWallMs(9, [&] {
                    const QImage gray = desktop.convertToFormat(QImage::Format_Grayscale8);
                    Q_UNUSED(gray)
                }));
    std::printf("grey copy, veil composed in       %8.2f ms\n", medianWallMs(9, [&] {
                    const QImage veiled = GrayPicture::veiled(desktop, QColor(0, 0, 0, 160));
                    Q_UNUSED(veiled)
                }));

    std::vector<double> initTimes;
    std::vector<double> shownTimes;
    std::vector<double> firstPaintTimes;
    for (int run = 0; run < 7; ++run) {
        Grabber grabber;
        PaintCounter counter;
        grabber.installEventFilter(&counter);
        QElapsedTimer t;
        counter.clock = &t;
        t.start();
        grabber.init();
        initTimes.push_back(t.nsecsElapsed() / 1e6);
        // Mapped, painted and put on the screen.
        while (counter.paints == 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        syncX();
        shownTimes.push_back(t.nsecsElapsed() / 1e6);
        firstPaintTimes.push_back(counter.firstPaintMs);
        grabber.hide();
        settle();
    }
    std::printf("init() (grab, grey copy, show)    %8.2f ms\n", median(initTimes));
    std::printf("init() until the first paint      %8.2f ms\n", median(firstPaintTimes));
    std::printf("init() until the overlay is shown %8.2f ms\n", median(shownTimes));
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // "grabberbenchmark ROUNDS drag" leaves out the capture figures, for a profiler.
    if (argc <= 2 || qstrcmp(argv[2], "drag") != 0) {
        printCaptureFigures();
    }

    TimedGrabber grabber;
    grabber.init();
    if (!QTest::qWaitForWindowExposed(&grabber)) {
        return 1;
    }
    settle();
    constexpr int moves = 300;
    drag(&grabber, batch, false);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    DragFigures partial = drag(&grabber, moves, false);
    for (int round = 1; round < rounds; ++round) {
        partial = drag(&grabber, moves, false);
    }
    // The same drag without the magnifier, which follows every drag otherwise.
    grabber.setMagnifierEnabled(false);
    DragFigures plain = drag(&grabber, moves, false);
    for (int round = 1; round < rounds; ++round) {
        plain = drag(&grabber, moves, false);
    }
    grabber.setMagnifierEnabled(true);
    const DragFigures full = drag(&grabber, 2 * batch, true);
    // Over the rectangle left by the drags only the cursor changes: what an
    // event costs without a repaint.
    const DragFigures idle = hover(&grabber, moves);
    // Back to pointing: no selection.
    send(&grabber, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    send(&grabber, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    settle();
    const DragFigures pointing = hover(&grabber, moves);
    std::printf("drag with the magnifier, per move %8.3f ms, %9.0f pixels repainted\n", partial.cpuPerMove, partial.pixelsPerMove);
    std::printf("  of which in the paint handler   %8.3f ms\n", partial.paintPerMove);
    std::printf("drag without it, per move         %8.3f ms, %9.0f pixels repainted\n", plain.cpuPerMove, plain.pixelsPerMove);
    std::printf("  of which in the paint handler   %8.3f ms\n", plain.paintPerMove);
    std::printf("  with / without the magnifier    %8.2f\n", partial.cpuPerMove / plain.cpuPerMove);
    std::printf("drag, whole window repainted      %8.3f ms, %9.0f pixels repainted\n", full.cpuPerMove, full.pixelsPerMove);
    std::printf("pointing, CPU per mouse move      %8.3f ms, %9.0f pixels repainted\n", pointing.cpuPerMove, pointing.pixelsPerMove);
    std::printf("no repaint, CPU per mouse move    %8.3f ms, %9.0f pixels repainted\n", idle.cpuPerMove, idle.pixelsPerMove);
    return 0;
}
