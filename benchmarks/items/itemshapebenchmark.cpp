// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// What a mouse move costs while an item is being shaped: createShape runs at every move.

#include "arrowgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "numbereditem.h"
#include "textgraphicsitem.h"

#include <QGraphicsScene>
#include <QTest>

// Times the work done per mouse move for three kinds of item, each slot being one benchmark. A
// slot builds its item first, outside the timed block, then repeats one call in QBENCHMARK. The
// step counter lives outside that block and keeps counting across repeats, so successive calls get
// different arguments, as from a moving pointer.
class ItemShapeBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrowFollowsMouse();
    void numberedFollowsMouse();
    void numberedResized();
    void textBoxFollowsMouse();
};

void ItemShapeBenchmark::arrowFollowsMouse()
{
    QGraphicsScene scene;
    auto *arrow = new ArrowGraphicsItem;
    arrow->setColor(Qt::red);
    // The scene takes ownership here and deletes the item when it goes out of scope, so there is
    // no delete.
    scene.addItem(arrow);
    // The end point runs through x 300 to 499 and y 200 to 299: step 250 gives (350, 250).
    int step = 0;
    QBENCHMARK {
        arrow->createShape(QPointF(100, 100), QPointF(300 + step % 200, 200 + step % 100));
        ++step;
    }
}

void ItemShapeBenchmark::numberedFollowsMouse()
{
    QGraphicsScene scene;
    auto *item = new NumberedItem;
    item->setNumber(12);
    item->createShape(QPointF(100, 100), QPointF(0, 0));
    scene.addItem(item);
    int step = 0;
    QBENCHMARK {
        item->createShape(QPointF(0, 0), QPointF(200 + step % 200, 200));
        ++step;
    }
}

void ItemShapeBenchmark::numberedResized()
{
    NumberedItem item;
    item.setNumber(12);
    item.createShape(QPointF(100, 100), QPointF(0, 0));
    // Sizes cycle through the whole range of the Scale, 1 to 9: step 8 gives 9, step 9 gives 1
    // again.
    int step = 0;
    QBENCHMARK {
        Scale size(1, 9);
        size.setValue(1 + step % 9);
        item.setScale(size);
        ++step;
    }
}

void ItemShapeBenchmark::textBoxFollowsMouse()
{
    QGraphicsScene scene;
    auto *box = new BoxTextGraphicsItem;
    box->setColor(Qt::red);
    box->textItem()->setPlainText(QStringLiteral("A note of a few words that wraps over several lines"));
    scene.addItem(box);
    // Width and height wrap at different steps, 300 and 200, so the same end point returns only
    // after 600 moves.
    int step = 0;
    QBENCHMARK {
        box->createShape(QPointF(100, 100), QPointF(200 + step % 300, 150 + step % 200));
        ++step;
    }
}

QTEST_MAIN(ItemShapeBenchmark)

#include "itemshapebenchmark.moc"
