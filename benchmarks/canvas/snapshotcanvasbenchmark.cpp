// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Cost of selecting and moving items on a 3840x2160 image with few and with
// many annotation items. "handling" rows measure the event handling alone,
// "painted" rows also let the view repaint what changed.

#include "toolkitwindow.h"

#include <QScrollBar>
#include <QStandardPaths>

#include <memory>

namespace
{
constexpr int columns = 25;
constexpr int spacing = 40;

QPointF gridCell(int index)
{
    return QPointF(20 + spacing * (index % columns), 20 + spacing * (index / columns));
}

// The two items that are selected and moved lie apart from the grid of the
// others, so that the area repainted around them is the same for every count.
QPointF measuredItem(int index)
{
    return QPointF(1150, 100 + 200 * index);
}

// Lets the view repaint what the change has touched, as it does between two mouse moves.
void paint(ToolkitWindow &window)
{
    Q_UNUSED(window)
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
}

class SnapshotCanvasBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        QFETCH(int, count);
        window.reset(new ToolkitWindow(QSize(3840, 2160)));
        QVERIFY(window->showAndActivate());
        // The grid lies in the image's top-left corner; show that part.
        window->snapshotCanvas->horizontalScrollBar()->setValue(window->snapshotCanvas->horizontalScrollBar()->minimum());
        window->snapshotCanvas->verticalScrollBar()->setValue(window->snapshotCanvas->verticalScrollBar()->minimum());
        QTest::mouseClick(window->boxBtn, Qt::LeftButton);
        for (int i = 0; i < count; ++i) {
            const QPointF corner = i < 2 ? measuredItem(i) : gridCell(i - 2);
            window->input.drag(corner, corner + QPointF(30, 30));
        }
        QCOMPARE(window->snapshotCanvas->stackingOrder().size(), count);
        QCoreApplication::processEvents();
    }

    void cleanup()
    {
        window.reset();
    }

    void selectOne_data()
    {
        rows();
    }

    void selectOne()
    {
        QFETCH(bool, painted);
        // Two items clicked in turn, so every click changes the selection.
        const QPointF first = measuredItem(0) + QPointF(0, 15);
        const QPointF second = measuredItem(1) + QPointF(0, 15);
        bool toggle = false;
        QBENCHMARK {
            window->input.click(toggle ? first : second);
            toggle = !toggle;
            if (painted) {
                paint(*window);
            }
        }
        QCOMPARE(window->scene()->selectedItems().size(), 1);
    }

    void dragSelectionByOneStep_data()
    {
        rows();
    }

    void dragSelectionByOneStep()
    {
        QFETCH(bool, painted);
        const QPointF grip = measuredItem(0) + QPointF(0, 15);
        window->input.press(grip);
        QCOMPARE(window->scene()->selectedItems().size(), 1);
        int step = 0;
        QBENCHMARK {
            ++step;
            window->input.move(grip + QPointF(step % 2, 0));
            if (painted) {
                paint(*window);
            }
        }
        window->input.release(grip);
        QCOMPARE(window->snapshotCanvas->stackingOrder().first()->pos(), QPointF(step % 2, 0));
    }

    void keyMoveSelection_data()
    {
        rows();
    }

    void keyMoveSelection()
    {
        QFETCH(bool, painted);
        window->input.click(measuredItem(0) + QPointF(0, 15));
        bool right = true;
        QBENCHMARK {
            window->input.key(right ? Qt::Key_Right : Qt::Key_Left);
            right = !right;
            if (painted) {
                paint(*window);
            }
        }
    }

    void selectAllAndClear_data()
    {
        rows();
    }

    void selectAllAndClear()
    {
        QFETCH(bool, painted);
        QFETCH(int, count);
        QBENCHMARK {
            window->input.key(Qt::Key_A, Qt::ControlModifier);
            if (painted) {
                paint(*window);
            }
            window->input.key(Qt::Key_Escape);
        }
        window->input.key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(window->scene()->selectedItems().size(), count);
    }

private:
    static void rows()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("painted");
        for (int count : {5, 500}) {
            QTest::addRow("%d items, handling", count) << count << false;
            QTest::addRow("%d items, painted", count) << count << true;
        }
    }

    std::unique_ptr<ToolkitWindow> window;
};

QTEST_MAIN(SnapshotCanvasBenchmark)
#include "snapshotcanvasbenchmark.moc"
