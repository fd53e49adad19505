// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A Pixelate item of 1000x1000 picture pixels dragged over a 3840x2160
// picture: each mouse move and the repaint of the blocks at the new place;
// a box of the same size dragged the same way, for comparison.

#include "toolkitwindow.h"

#include "pixelategraphicsitem.h"
#include "pixelation.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace
{
constexpr int moves = 101;
const QSize pictureSize(3840, 2160);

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

        window.input.press(grip);
        QList<qint64> times;
        for (int i = 1; i <= moves; ++i) {
            QElapsedTimer timer;
            timer.start();
            window.input.move(grip + QPointF(i, i % 3));
            // The view repaints before the next move arrives.
            window.snapshotCanvas->viewport()->repaint();
            times << timer.nsecsElapsed();
        }
        window.input.release(grip + QPointF(moves, moves % 3));
        QCOMPARE(item->pos(), QPointF(moves, moves % 3));
        std::sort(times.begin(), times.end());
        const auto pixelated = qobject_cast<PixelateGraphicsItem *>(item);
        if (pixelated) {
            // Of which the blocks alone.
            const QImage picture = photoLikePicture();
            QImage blocks;
            QList<qint64> blockTimes;
            for (int i = 1; i <= moves; ++i) {
                QElapsedTimer timer;
                timer.start();
                blocks = Pixelation::pixelated(picture, QRect(10 + i, 10 + i % 3, 1000, 1000), pixelated->blockSize(), std::move(blocks));
                blockTimes << timer.nsecsElapsed();
            }
            std::sort(blockTimes.begin(), blockTimes.end());
            qInfo("of which the blocks: median %.2f ms", blockTimes.at(moves / 2) / 1e6);
        }
        qInfo("1000x1000 %s, %d moves: median %.2f ms, slowest %.2f ms per move and repaint (goal <= 4 ms)",
              pixelated ? qPrintable(QStringLiteral("Pixelate item, blocks of %1").arg(pixelated->blockSize())) : "box",
              moves,
              times.at(moves / 2) / 1e6,
              times.last() / 1e6);
    }
};

QTEST_MAIN(PixelateBenchmark)
#include "pixelatebenchmark.moc"
