// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A Pixelate item of 1000x1000 picture pixels dragged over a 3840x2160
// picture with the pointer of the X server: each move from the motion to the
// blocks of the new place on the screen; a box of the same size dragged the
// same way, for comparison.

#include "toolkitwindow.h"

#include "pixelategraphicsitem.h"
#include "plainxconnection.h"
#include "realinput.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{
constexpr int moves = 101;
const QSize pictureSize(3840, 2160);

double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Until the X server has handled what the program sent, the repainted pixels among it.
void syncX()
{
    xcb_connection_t *connection = QX11Info::connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The repaints of a widget and the pixels they cover.
class PaintWatch : public QObject
{
public:
    int painted = 0;
    qint64 pixels = 0;

    // Handles events until the widget has been repainted since painted was reset.
    bool waitForPaint()
    {
        QDeadlineTimer deadline(5000);
        while (!painted && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        // The paint event is seen before it is handled: the repaint ends with the events.
        QCoreApplication::processEvents();
        return painted;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++painted;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region()) {
                pixels += qint64(rect.width()) * rect.height();
            }
        }
        return false;
    }
};

QImage photoLikePicture()
{
    QImage image(pictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgb((x * 7 + y * 3) % 256, (x * x + y * 5) % 256, (x * y + 11 * y) % 256);
        }
    }
    return image;
}
}

class PixelateBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void dragAreaOfAMillionPixels_data()
    {
        QTest::addColumn<bool>("pixelate");
        QTest::addColumn<int>("slider");
        QTest::newRow("smallest blocks") << true << 1;
        QTest::newRow("largest blocks") << true << 9;
        QTest::newRow("box of the same size") << false << 5;
    }

    void dragAreaOfAMillionPixels()
    {
        QFETCH(bool, pixelate);
        QFETCH(int, slider);
        ToolkitWindow window(pictureSize);
        window.snapshotCanvas->setPixmap(QPixmap::fromImage(photoLikePicture()));
        QVERIFY(window.showAndActivate());
        window.snapshotCanvas->horizontalScrollBar()->setValue(window.snapshotCanvas->horizontalScrollBar()->minimum());
        window.snapshotCanvas->verticalScrollBar()->setValue(window.snapshotCanvas->verticalScrollBar()->minimum());
        QPushButton *tool = pixelate ? window.pixelateBtn : window.boxBtn;
        QTest::mouseClick(tool, Qt::LeftButton);
        window.widthSlider->setValue(slider);
        VistrelGraphicsItem *item = window.draw(tool, QPointF(10, 10), QPointF(1010, 1010));
        QVERIFY(item);
        // A box is moved by its outline.
        const QPointF grip = pixelate ? QPointF(500, 500) : QPointF(10, 500);
        window.input.click(grip);
        QVERIFY(item->isSelected());
        QCoreApplication::processEvents();

        // The drag as the user makes it: the pointer moved through the X
        // server, timed from the motion to the moved pixels on the screen.
        QWidget *viewport = window.snapshotCanvas->viewport();
        const auto onScreen = [&](const QPointF &scenePos) {
            return viewport->mapToGlobal(window.snapshotCanvas->mapFromScene(scenePos));
        };
        RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1").arg(RealInput::at(onScreen(grip))));
        // The press may repaint nothing: it is given time to arrive.
        QTest::qWait(200);
        PaintWatch paints;
        viewport->installEventFilter(&paints);
        QList<qint64> times;
        QList<double> cpuTimes;
        // The moves are warps of the pointer as xdotool's, sent from a
        // connection of the benchmark's own: a process started for each
        // would copy this one's memory map and have every page it then
        // writes copied again, in the middle of the repaint being timed.
        PlainXConnection pointer;
        QVERIFY(pointer.isValid());
        for (int i = 1; i <= moves; ++i) {
            paints.painted = 0;
            // The previous repaint has reached the screen and no input is pending.
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = threadCpuMs();
            pointer.movePointer(onScreen(grip + QPointF(i, i % 3)));
            QVERIFY(paints.waitForPaint());
            syncX();
            cpuTimes << threadCpuMs() - cpuStart;
            times << timer.nsecsElapsed();
        }
        RealInput::xdotool(QStringLiteral("mouseup 1"));
        QTRY_COMPARE(item->pos(), QPointF(moves, moves % 3));
        const qint64 repaintedPerMove = paints.pixels / moves;
        viewport->removeEventFilter(&paints);
        std::sort(times.begin(), times.end());
        const auto pixelated = qobject_cast<PixelateGraphicsItem *>(item);
        std::sort(cpuTimes.begin(), cpuTimes.end());
        qInfo(
            "1000x1000 %s, %d moves: median %.2f ms (%.2f-%.2f) from the motion to the pixels on the screen (goal <= 4 ms); "
            "of this program's CPU %.2f ms; %.2f megapixels repainted per move",
            pixelated ? qPrintable(QStringLiteral("Pixelate item, blocks of %1").arg(pixelated->blockSize())) : "box",
            moves,
            times.at(moves / 2) / 1e6,
            times.first() / 1e6,
            times.last() / 1e6,
            cpuTimes.at(moves / 2),
            repaintedPerMove / 1e6);
    }
};

QTEST_MAIN(PixelateBenchmark)
#include "pixelatebenchmark.moc"
