// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clippeddropshadoweffect.h"
#include "boxgraphicsitem.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace
{
// A grid of boxes in a view that does not sit at its window's corner, so the
// viewport's device coordinates differ from the window's.
struct BoxesWindow {
    BoxesWindow()
    {
        scene.setBackgroundBrush(QColor(180, 180, 180));
        scene.setSceneRect(0, 0, 480, 320);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 8; ++column) {
                auto box = new BoxGraphicsItem;
                const QPointF corner(20 + 55 * column, 20 + 55 * row);
                box->createShape(corner, corner + QPointF(30, 30));
                scene.addItem(box);
                boxes.append(box);
            }
        }
        auto layout = new QHBoxLayout(&window);
        layout->setContentsMargins(37, 23, 11, 11);
        auto side = new QWidget(&window);
        side->setFixedWidth(61);
        layout->addWidget(side);
        view = new QGraphicsView(&scene, &window);
        view->setFrameShape(QFrame::NoFrame);
        view->setFixedSize(500, 340);
        view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        layout->addWidget(view);
        // The screen is read back: keep other windows from covering the view.
        window.setWindowFlag(Qt::WindowStaysOnTopHint);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // What the screen shows of the viewport, after the incremental repaints.
    QImage onScreen()
    {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QWidget *viewport = view->viewport();
        const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
        return view->screen()->grabWindow(0, origin.x(), origin.y(), viewport->width(), viewport->height()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Gives every box the plain effect with the same parameters.
    bool usePlainEffect()
    {
        for (BoxGraphicsItem *box : qAsConst(boxes)) {
            auto clipped = qobject_cast<ClippedDropShadowEffect *>(box->shapeItem()->graphicsEffect());
            if (!clipped) {
                return false;
            }
            auto plain = new QGraphicsDropShadowEffect;
            plain->setColor(clipped->color());
            plain->setBlurRadius(clipped->blurRadius());
            plain->setOffset(clipped->offset());
            box->shapeItem()->setGraphicsEffect(plain);
        }
        return true;
    }

    // A selected box, with its handles, moved over its neighbours in small
    // repaints, recoloured or not, and moved on; then another one selected
    // and moved a little.
    QImage moveAndShow(const QPointF &step, bool recolour)
    {
        onScreen();
        BoxGraphicsItem *moved = boxes.at(9);
        moved->setSelected(true);
        for (int i = 0; i < 25; ++i) {
            moved->moveBy(step.x(), step.y());
            QCoreApplication::processEvents();
            if (recolour && i == 12) {
                moved->setColor(Qt::green);
            }
        }
        moved->setSelected(false);
        BoxGraphicsItem *other = boxes.at(20);
        other->setSelected(true);
        other->moveBy(-3, 2);
        return onScreen();
    }

    QWidget window;
    QGraphicsScene scene;
    QGraphicsView *view = nullptr;
    QList<BoxGraphicsItem *> boxes;
};
}

class ClippedDropShadowEffectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void annotationItemsUseIt()
    {
        BoxGraphicsItem box;
        QVERIFY(qobject_cast<ClippedDropShadowEffect *>(box.shapeItem()->graphicsEffect()));
    }

    void repaintsLookLikeThePlainShadow_data()
    {
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<bool>("recolour");
        QTest::addRow("along a row") << QPointF(7, 0) << false;
        QTest::addRow("down a column") << QPointF(0, 5) << false;
        QTest::addRow("across the grid") << QPointF(6, 4) << false;
        QTest::addRow("by half pixels") << QPointF(2.5, 1.5) << false;
        QTest::addRow("recoloured on the way") << QPointF(6, 4) << true;
    }

    void repaintsLookLikeThePlainShadow()
    {
        QFETCH(QPointF, step);
        QFETCH(bool, recolour);
        QImage plain;
        {
            BoxesWindow boxes;
            QVERIFY(boxes.usePlainEffect());
            QVERIFY(boxes.show());
            plain = boxes.moveAndShow(step, recolour);
        }
        BoxesWindow boxes;
        QVERIFY(boxes.show());
        const QImage clipped = boxes.moveAndShow(step, recolour);
        QCOMPARE(clipped, plain);
        // The shadows are there: just below a box the background is darker.
        const QRectF box = boxes.boxes.at(0)->sceneBoundingRect();
        const QPoint below = boxes.view->mapFromScene(QPointF(box.center().x(), box.bottom() + 2));
        QVERIFY(qGray(clipped.pixel(below)) < 175);
    }
};

QTEST_MAIN(ClippedDropShadowEffectTest)
#include "clippeddropshadoweffecttest.moc"
