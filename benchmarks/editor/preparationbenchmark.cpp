// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// How long the editor stops answering while it makes the file ahead after an
// edit of a 3840×2160 capture with 50 shadowed annotations: the longest time
// between two turns of its event loop from the edit until the file is ready,
// against flattening the picture in one piece.

#include "annotatedcapture.h"
#include "preparedimagefile.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace
{
constexpr int rounds = 9;

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString summary(const QList<qint64> &values)
{
    QStringList texts;
    for (const qint64 value : values) {
        texts << QString::number(value);
    }
    return QStringLiteral("median %1 ms (%2–%3; %4)")
        .arg(median(values))
        .arg(*std::min_element(values.begin(), values.end()))
        .arg(*std::max_element(values.begin(), values.end()))
        .arg(texts.join(QLatin1Char(' ')));
}
}

class PreparationBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        editor = std::make_unique<SnapshotPreview>(QPixmap::fromImage(AnnotatedCapture::desktopLikePicture()));
        canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        AnnotatedCapture::annotate(canvas->scene());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

    void longestBlock()
    {
        QList<qint64> onePiece;
        QList<qint64> longest;
        QList<qint64> total;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer flatten;
            flatten.start();
            const QPixmap picture = canvas->finalPixmapKeepingSelection();
            onePiece << flatten.elapsed();
            QVERIFY(!picture.isNull());

            edit(round);
            // A turn of the event loop as often as it comes round.
            QElapsedTimer sinceTurn;
            QElapsedTimer untilReady;
            qint64 gap = 0;
            QTimer heartbeat;
            heartbeat.setInterval(0);
            connect(&heartbeat, &QTimer::timeout, this, [&] {
                gap = std::max(gap, sinceTurn.restart());
            });
            QEventLoop loop;
            connect(editor->findChild<PreparedImageFile *>(), &PreparedImageFile::prepared, &loop, &QEventLoop::quit);
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            sinceTurn.start();
            untilReady.start();
            heartbeat.start();
            loop.exec();
            heartbeat.stop();
            longest << gap;
            total << untilReady.elapsed();
        }
        qInfo("3840x2160, %d shadowed items, %d rounds", AnnotatedCapture::itemCount, rounds);
        qInfo("  flattened in one piece, the editor held up: %s", qPrintable(summary(onePiece)));
        qInfo("  made ahead, the longest time between two turns of the event loop: %s", qPrintable(summary(longest)));
        qInfo("  from the edit to the file made (the quarter second of idleness included): %s", qPrintable(summary(total)));
    }

private:
    void edit(int round)
    {
        const QList<QGraphicsItem *> items = canvas->scene()->items(Qt::AscendingOrder);
        for (QGraphicsItem *item : items) {
            if (!item->parentItem() && item->zValue() == 1) {
                item->moveBy(round % 2 ? -1 : 1, 0);
            }
        }
        // Put into the scene without the editor's edits: told as an edit tells it.
        editor->findChild<PreparedImageFile *>()->schedule();
    }

    std::unique_ptr<SnapshotPreview> editor;
    SnapshotCanvas *canvas = nullptr;
};

QTEST_MAIN(PreparationBenchmark)
#include "preparationbenchmark.moc"
