// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Cost of painting the editor's view of a 3840x2160 capture with 500
// annotations (boxes, arrows, lines, pen and highlighter strokes) at several
// zoom levels: the whole view painted again, and one scroll step painted.

#include "drawingtool.h"
#include "toolkitwindow.h"

#include <QScrollBar>
#include <QStandardPaths>

#include <iterator>
#include <memory>

namespace
{
constexpr QSize pictureSize(3840, 2160);
constexpr int itemCount = 500;
constexpr int columns = 25;

// Fine detail everywhere, as on a screen full of text: no flat area to spare the scaling.
QPixmap busyPicture()
{
    QImage picture(pictureSize, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = (x / 3 + y / 7) % 5 ? qRgb(250, 250, 245) : qRgb((x * 7) % 200, (y * 3) % 200, 90);
        }
    }
    return QPixmap::fromImage(picture);
}
}

class ZoomedPaintBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        window = std::make_unique<ToolkitWindow>();
        window->snapshotCanvas->setPixmap(busyPicture());
        window->resize(1600, 1000);
        QVERIFY(window->showAndActivate());
        SnapshotCanvas *canvas = window->snapshotCanvas;
        // Drawn with the whole picture in view, spread over all of it.
        canvas->zoomToFitWindow();
        QCoreApplication::processEvents();
        const DrawingTool tools[] = {DrawingTool::Box, DrawingTool::Arrow, DrawingTool::Line, DrawingTool::Pen, DrawingTool::Highlighter};
        const QSizeF cell(pictureSize.width() / double(columns), pictureSize.height() / double(itemCount / columns));
        for (int i = 0; i < itemCount; ++i) {
            window->toolkit->selectTool(tools[i % std::size(tools)]);
            const QPointF corner((i % columns) * cell.width() + 10, (i / columns) * cell.height() + 10);
            window->input.drag(corner, corner + QPointF(cell.width() * 0.7, cell.height() * 0.6), 6);
        }
        QCOMPARE(canvas->stackingOrder().size(), itemCount);
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        window.reset();
    }

    void init()
    {
        QFETCH(double, zoom);
        SnapshotCanvas *canvas = window->snapshotCanvas;
        if (zoom > 0) {
            canvas->setZoomLevel(zoom);
        } else {
            canvas->zoomToFitWindow();
        }
        // The middle of the picture, where every view shows items.
        canvas->horizontalScrollBar()->setValue((canvas->horizontalScrollBar()->minimum() + canvas->horizontalScrollBar()->maximum()) / 2);
        canvas->verticalScrollBar()->setValue((canvas->verticalScrollBar()->minimum() + canvas->verticalScrollBar()->maximum()) / 2);
        // Caches and the shadows' renderings made once, as for a view the user has looked at.
        canvas->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    void wholeView_data()
    {
        rows();
    }

    void wholeView()
    {
        QWidget *viewport = window->snapshotCanvas->viewport();
        QBENCHMARK {
            viewport->repaint();
        }
    }

    void scrollStep_data()
    {
        rows();
    }

    void scrollStep()
    {
        QScrollBar *bar = window->snapshotCanvas->verticalScrollBar();
        if (bar->maximum() == bar->minimum()) {
            QSKIP("the whole picture is in view: nothing to scroll");
        }
        int step = bar->singleStep();
        QBENCHMARK {
            bar->setValue(bar->value() + step);
            step = -step;
            window->snapshotCanvas->viewport()->repaint();
        }
    }

private:
    static void rows()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("fitted to the window") << 0.0;
        for (double zoom : {0.5, 1.0, 2.0, 4.0}) {
            QTest::addRow("%d %%", qRound(zoom * 100)) << zoom;
        }
    }

    std::unique_ptr<ToolkitWindow> window;
};

QTEST_MAIN(ZoomedPaintBenchmark)
#include "zoomedpaintbenchmark.moc"
