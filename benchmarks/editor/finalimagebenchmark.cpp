// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Flattening and writing a 3840×2160 capture with 50 annotations as PNG,
// against a plain PNG encode of the same picture without annotations by the
// image writer; and Copy to Clipboard of it against flattening alone.

#include "annotatedcapture.h"
#include "parallelpng.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "vistrelgraphicsitem.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QMimeData>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace
{
using AnnotatedCapture::itemCount;
// Measures what the annotations add to saving and copying a capture, by timing each operation
// against a simpler one on the same picture. One preview is built and annotated at the start and
// shared by the test functions. The QBENCHMARK functions give single figures; ratio() and
// copyToClipboardAgainstFlattening() time both sides in the same loop and print medians and their
// quotient. The goals are part of the printed text and are not checked.
constexpr int rounds = 9;

QByteArray plainPngEncode(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return buffer.data();
}

// Runs the work once per round and returns the middle sample, index 4 of 9, in whole milliseconds.
// Whatever the work returns is discarded.
template<typename Work>
qint64 medianMilliseconds(Work work)
{
    QList<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times.at(rounds / 2);
}
}

// The picture and the preview outlive the single test functions, so a function has to leave them
// as it found them. The one that moves an annotation makes an even number of opposite moves for
// that reason.
class FinalImageBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        picture = AnnotatedCapture::desktopLikePicture();
        preview = std::make_unique<SnapshotPreview>(QPixmap::fromImage(picture));
        // The canvas is looked up by its object name, so the string here must match the name the
        // preview gives it. The annotations become scene items; the picture itself stays plain for
        // the comparison.
        AnnotatedCapture::annotate(preview->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"))->scene());
    }

    void flattenOnly()
    {
        QBENCHMARK {
            preview->getFinalPixmap();
        }
    }

    void flattenAndWritePng()
    {
        QBENCHMARK {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(preview->saveImage(&buffer, "png"));
        }
    }

    void plainPngEncodeWithoutItems()
    {
        QBENCHMARK {
            QVERIFY(!plainPngEncode(picture).isEmpty());
        }
    }

    void ratio()
    {
        // Alternated, so that a change of machine load hits both alike.
        QList<qint64> plainTimes;
        QList<qint64> flattenedTimes;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            plainPngEncode(picture);
            // restart() returns the time of the plain encode and starts the next measurement at
            // once, so opening the buffer counts towards the flattened time.
            plainTimes << timer.restart();
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            preview->saveImage(&buffer, "png");
            flattenedTimes << timer.elapsed();
        }
        std::sort(plainTimes.begin(), plainTimes.end());
        std::sort(flattenedTimes.begin(), flattenedTimes.end());
        const qint64 plain = plainTimes.at(rounds / 2);
        const qint64 flattened = flattenedTimes.at(rounds / 2);
        const qint64 renderOnly = medianMilliseconds([this] {
            preview->getFinalPixmap();
        });
        const QImage flat = preview->getFinalPixmap().toImage();
        qint64 changed = 0;
        // Both images are brought to the same format first, so that a difference in pixel format
        // is not counted as a change made by an annotation.
        const QImage original = picture.convertToFormat(flat.format());
        for (int y = 0; y < flat.height(); ++y) {
            for (int x = 0; x < flat.width(); ++x) {
                // The comparison adds 1 for a pixel that differs and 0 for one that does not.
                changed += flat.pixel(x, y) != original.pixel(x, y);
            }
        }
        qInfo("pixels changed by the annotations: %lld of %lld", changed, qint64(flat.width()) * flat.height());
        // The picture is already flattened here, so this is the encoder's share of the time alone.
        const qint64 encodeFlat = medianMilliseconds([&flat] {
            ParallelPng::encode(flat);
        });
        qInfo("3840x2160, %d items, median of %d: flatten + PNG %lld ms, plain PNG %lld ms, ratio %.3f (goal <= 1.1)",
              itemCount,
              rounds,
              flattened,
              plain,
              double(flattened) / double(plain));
        // The three sizes come from further encodes made for this message, outside the timed
        // loops.
        qInfo(
            "of which: flattening %lld ms; PNG of the flattened picture alone %lld ms on %d threads (%lld bytes; the image writer's %lld bytes, of the "
            "plain picture %lld bytes)",
            renderOnly,
            encodeFlat,
            QThread::idealThreadCount(),
            qint64(ParallelPng::encode(flat).size()),
            qint64(plainPngEncode(flat).size()),
            qint64(plainPngEncode(picture).size()));
    }

    void copyToClipboardAgainstFlattening()
    {
        // Alternated, as above, each right after an edit (an annotation moved
        // by a pixel and back), so that neither finds the picture flattened
        // ahead. Copying returns to the event loop once the clipboard holds
        // the picture; the PNG is made when a program asks.
        QGraphicsObject *moved = nullptr;
        const QList<QGraphicsItem *> items = preview->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"))->scene()->items();
        for (QGraphicsItem *item : items) {
            // The scene also holds items that are not annotations, and annotations may have child
            // items; moving a child would shift only a part. toGraphicsObject() gives null for a
            // plain graphics item, which qobject_cast passes on as null. The first match is
            // enough, since a move of any annotation changes the picture.
            if (!item->parentItem() && qobject_cast<VistrelGraphicsItem *>(item->toGraphicsObject())) {
                moved = item->toGraphicsObject();
                break;
            }
        }
        QVERIFY(moved);
        int step = 1;
        // Moves the annotation by +1 and then by -1. Each round calls this twice, once before
        // flattening and once before copying, so the annotation is back in its place when the
        // round ends.
        const auto edit = [&] {
            moved->moveBy(step, 0);
            step = -step;
        };
        QList<qint64> flattenTimes;
        QList<qint64> copyTimes;
        for (int i = 0; i < rounds; ++i) {
            edit();
            QElapsedTimer timer;
            timer.start();
            preview->getFinalPixmap().toImage();
            flattenTimes << timer.nsecsElapsed();
            // Handles what the edit and the flattening have queued before the next measurement
            // starts, so that it is not charged to the copy.
            QCoreApplication::processEvents();
            edit();
            timer.restart();
            preview->copyToClipboard();
            copyTimes << timer.nsecsElapsed();
            QCoreApplication::processEvents();
        }
        // Checks that PNG is among the formats the clipboard offers after the last copy.
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
        std::sort(flattenTimes.begin(), flattenTimes.end());
        std::sort(copyTimes.begin(), copyTimes.end());
        // The samples are in nanoseconds; dividing by 1e6 keeps fractions of a millisecond for the
        // ratio.
        const double flatten = flattenTimes.at(rounds / 2) / 1e6;
        const double copy = copyTimes.at(rounds / 2) / 1e6;
        qInfo("3840x2160, %d items, median of %d: Copy to Clipboard %.1f ms, flattening alone %.1f ms, ratio %.3f (goal <= 1.2)",
              itemCount,
              rounds,
              copy,
              flatten,
              copy / flatten);
    }

private:
    QImage picture;
    std::unique_ptr<SnapshotPreview> preview;
};

QTEST_MAIN(FinalImageBenchmark)

#include "finalimagebenchmark.moc"
