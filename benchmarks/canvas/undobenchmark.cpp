// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Undo and redo of one edit against the edit itself, with 500 items on a
// 3840x2160 image, each step followed by the repaint the user waits for.

#include "toolkitwindow.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardPaths>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
// Times one edit, its undo and its redo, each with the repaint that follows, and prints the
// medians with undo and redo as ratios of the edit. Qt Test runs init() before each test function,
// so each starts with a new window whose items were drawn by simulated mouse drags. The test
// function repeats edit, undo and redo, timing each through timed(), and report() reduces the
// three lists. A round must leave the edited item where the next round's click or press expects
// it.
constexpr int itemCount = 500;
constexpr int columns = 25;
constexpr int spacing = 40;
constexpr int rounds = 41;
// The item that is edited, apart from the grid of the others.
const QPointF edited(1150, 300);

void paint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

qint64 timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    paint();
    return timer.nsecsElapsed();
}

// Takes the list by value, so sorting leaves the caller's samples in their order. With 41 samples
// the median is index 20, with 20 on either side; the list must not be empty. The division turns
// nanoseconds into milliseconds.
double medianMilliseconds(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2) / 1e6;
}
}

class UndoBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        window = std::make_unique<ToolkitWindow>(QSize(3840, 2160));
        QVERIFY(window->showAndActivate());
        window->snapshotCanvas->horizontalScrollBar()->setValue(window->snapshotCanvas->horizontalScrollBar()->minimum());
        window->snapshotCanvas->verticalScrollBar()->setValue(window->snapshotCanvas->verticalScrollBar()->minimum());
        QTest::mouseClick(window->boxBtn, Qt::LeftButton);
        window->input.drag(edited, edited + QPointF(30, 30));
        for (int i = 1; i < itemCount; ++i) {
            // Item 1 starts at (20, 20), item 26 begins the second row at (20, 60) and item 499
            // lies at (940, 780). The last column ends at x 1010, short of the edited item at
            // 1150.
            const QPointF corner(20 + spacing * ((i - 1) % columns), 20 + spacing * ((i - 1) / columns));
            window->input.drag(corner, corner + QPointF(30, 30));
        }
        QCOMPARE(window->snapshotCanvas->stackingOrder().size(), itemCount);
        paint();
    }

    void cleanup()
    {
        window.reset();
    }

    void itemMovedByTheMouse()
    {
        const QPointF grip = edited + QPointF(0, 15);
        window->input.click(grip);
        QList<qint64> edits, undos, redos;
        for (int i = 0; i < rounds; ++i) {
            // Back and forth, so that the item stays where the grip is.
            const QPointF to = grip + QPointF(i % 2 ? -12 : 12, 0);
            // Round 0 drags from the grip to 12 pixels right of it, round 1 from there back to the
            // grip, and so on. The redo leaves the item at the end of the drag, which is where the
            // next round presses.
            edits << timed([&] {
                window->input.drag(grip + QPointF(i % 2 ? 12 : 0, 0), to + QPointF(i % 2 ? 12 : 0, 0), 1);
            });
            undos << timed([&] {
                window->input.key(Qt::Key_Z, Qt::ControlModifier);
            });
            redos << timed([&] {
                window->input.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            });
        }
        // Undo and redo add nothing to the stack, so each round adds one command to those that
        // drew the items: 500 + 41.
        QCOMPARE(window->snapshotCanvas->undoStack()->count(), itemCount + rounds);
        report("item moved by the mouse", edits, undos, redos);
    }

    void itemDeleted()
    {
        const QPointF grip = edited + QPointF(0, 15);
        QList<qint64> edits, undos, redos;
        for (int i = 0; i < rounds; ++i) {
            window->input.click(grip);
            paint();
            edits << timed([&] {
                window->input.key(Qt::Key_Delete);
            });
            undos << timed([&] {
                window->input.key(Qt::Key_Z, Qt::ControlModifier);
            });
            redos << timed([&] {
                window->input.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            });
            // The redo has just deleted the item again, so one more undo, untimed, brings it back
            // for the next round's click.
            window->input.key(Qt::Key_Z, Qt::ControlModifier);
            paint();
        }
        QCOMPARE(window->snapshotCanvas->stackingOrder().size(), itemCount);
        report("item deleted", edits, undos, redos);
    }

private:
    static void report(const char *edit, const QList<qint64> &edits, const QList<qint64> &undos, const QList<qint64> &redos)
    {
        const double editTime = medianMilliseconds(edits);
        const double undoTime = medianMilliseconds(undos);
        const double redoTime = medianMilliseconds(redos);
        qInfo("%s, %d items on 3840x2160, median of %d: edit %.2f ms, undo %.2f ms (ratio %.2f), redo %.2f ms (ratio %.2f) (goal <= 1.2)",
              edit,
              itemCount,
              rounds,
              editTime,
              undoTime,
              undoTime / editTime,
              redoTime,
              redoTime / editTime);
    }

    std::unique_ptr<ToolkitWindow> window;
};

QTEST_MAIN(UndoBenchmark)
#include "undobenchmark.moc"
