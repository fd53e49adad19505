// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "cacheddropshadoweffect.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

namespace
{
QPixmap picture(const QSize &size, const QColor &color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, size.width(), size.height());
    return pixmap;
}

template<typename Effect>
Effect *shadow()
{
    auto effect = new Effect;
    effect->setColor(QColor(63, 63, 63, 220));
    effect->setOffset(0, 0);
    effect->setBlurRadius(20);
    return effect;
}

// A picture with its shadow in a view larger than the picture, so the shadow
// shows; the effect is told that the picture is opaque, or not.
struct ShadowView {
    ShadowView(const QSize &imageSize, const QSize &viewSize, bool sourceOpaque = false, qreal zoom = 1)
        : view(&scene)
        , sourceOpaque(sourceOpaque)
    {
        scene.setBackgroundBrush(QColor(180, 180, 180));
        image = scene.addPixmap(picture(imageSize, Qt::white));
        image->setGraphicsEffect(cachedShadow());
        view.scale(zoom, zoom);
        scene.setSceneRect(-100, -100, imageSize.width() + 200, imageSize.height() + 200);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(viewSize);
        // The screen is read back: keep other windows from covering the view.
        view.setWindowFlag(Qt::WindowStaysOnTopHint);
    }

    CachedDropShadowEffect *cachedShadow() const
    {
        auto effect = shadow<CachedDropShadowEffect>();
        effect->setOpaqueSource(sourceOpaque ? image : nullptr);
        return effect;
    }

    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    // What the screen shows of the viewport, after the incremental repaints.
    QImage onScreen()
    {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QWidget *viewport = view.viewport();
        const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
        return view.screen()->grabWindow(0, origin.x(), origin.y(), viewport->width(), viewport->height()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A full rendering with the plain effect, as a reference.
    QImage reference()
    {
        QGraphicsEffect *cached = image->graphicsEffect();
        const bool wasEnabled = cached->isEnabled();
        image->setGraphicsEffect(shadow<QGraphicsDropShadowEffect>());
        const QImage result = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image->setGraphicsEffect(cachedShadow());
        image->graphicsEffect()->setEnabled(wasEnabled);
        return result;
    }

    QGraphicsScene scene;
    QGraphicsView view;
    QGraphicsPixmapItem *image;
    bool sourceOpaque;
};

// The effect as the canvas uses it (an opaque picture drawn by itself where
// the shadow cannot show), without that, and in a zoomed view where the
// picture's edges fall inside device pixels.
void addSourceRows()
{
    QTest::addColumn<bool>("sourceOpaque");
    QTest::addColumn<qreal>("zoom");
    QTest::addRow("any source") << false << 1.0;
    QTest::addRow("opaque source") << true << 1.0;
    QTest::addRow("opaque source, zoomed out") << true << 0.875;
}
}

class CachedDropShadowEffectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void looksLikeThePlainShadow_data()
    {
        addSourceRows();
    }

    void looksLikeThePlainShadow()
    {
        QFETCH(bool, sourceOpaque);
        QFETCH(qreal, zoom);
        ShadowView shadowView(QSize(300, 200), QSize(600, 400), sourceOpaque, zoom);
        QVERIFY(shadowView.show());
        const QImage cached = shadowView.view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage plain = shadowView.reference();
        QCOMPARE(cached, plain);
        // The shadow is there: darker than the background just outside the picture.
        const QPoint corner = shadowView.view.mapFromScene(QPointF(300, 100));
        QVERIFY(qGray(cached.pixel(corner + QPoint(3, 0))) < 180);
    }

    void incrementalRepaintsStayCorrect_data()
    {
        addSourceRows();
    }

    void incrementalRepaintsStayCorrect()
    {
        QFETCH(bool, sourceOpaque);
        QFETCH(qreal, zoom);
        ShadowView shadowView(QSize(300, 200), QSize(600, 400), sourceOpaque, zoom);
        QVERIFY(shadowView.show());
        auto box = shadowView.scene.addRect(QRectF(0, 0, 40, 40), QPen(Qt::blue, 3));
        box->setZValue(1);
        box->setPos(-60, 50);
        // A box moving across the shadow repaints small areas again and again.
        for (int step = 0; step < 20; ++step) {
            box->moveBy(8, 3);
            QCoreApplication::processEvents();
        }
        QCOMPARE(shadowView.onScreen(), shadowView.reference());
    }

    void scrollingRendersAgain_data()
    {
        addSourceRows();
    }

    void scrollingRendersAgain()
    {
        QFETCH(bool, sourceOpaque);
        QFETCH(qreal, zoom);
        ShadowView shadowView(QSize(900, 700), QSize(500, 400), sourceOpaque, zoom);
        QVERIFY(shadowView.show());
        shadowView.onScreen();
        shadowView.view.horizontalScrollBar()->setValue(shadowView.view.horizontalScrollBar()->maximum());
        shadowView.view.verticalScrollBar()->setValue(shadowView.view.verticalScrollBar()->maximum() / 2);
        QCOMPARE(shadowView.onScreen(), shadowView.reference());
    }

    // An opaque picture is shown first and its shadow follows: in the end the
    // screen shows the plain shadow, for large pictures of even and odd
    // sizes, thin ones, and ones the view shows only in part.
    void largeOpaquePictureLooksLikeThePlainShadow_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<bool>("scrolledToTheEnd");
        QTest::addRow("even sizes") << QSize(1600, 900) << QSize(1750, 1000) << false;
        QTest::addRow("odd sizes") << QSize(1601, 899) << QSize(1750, 1000) << false;
        QTest::addRow("wide and low") << QSize(1599, 40) << QSize(1750, 300) << false;
        QTest::addRow("narrow and high") << QSize(3, 901) << QSize(300, 1000) << false;
        QTest::addRow("nearly square") << QSize(514, 515) << QSize(700, 700) << false;
        QTest::addRow("larger than the view") << QSize(2501, 1700) << QSize(1200, 800) << false;
        QTest::addRow("larger than the view, at its end") << QSize(2501, 1700) << QSize(1200, 800) << true;
    }

    void largeOpaquePictureLooksLikeThePlainShadow()
    {
        QFETCH(QSize, imageSize);
        QFETCH(QSize, viewSize);
        QFETCH(bool, scrolledToTheEnd);
        ShadowView shadowView(imageSize, viewSize, true);
        QVERIFY(shadowView.show());
        if (scrolledToTheEnd) {
            // The shadow along the picture's right and bottom edges, cut by the view.
            shadowView.view.horizontalScrollBar()->setValue(shadowView.view.horizontalScrollBar()->maximum() - 120);
            shadowView.view.verticalScrollBar()->setValue(shadowView.view.verticalScrollBar()->maximum() - 110);
        }
        const QImage shown = shadowView.onScreen();
        QCOMPARE(shown, shadowView.reference());
        const QPoint corner = shadowView.view.mapFromScene(QPointF(imageSize.width(), imageSize.height()));
        if (shown.rect().contains(corner + QPoint(3, 3))) {
            QVERIFY(qGray(shown.pixel(corner + QPoint(3, 3))) < 180);
        }
    }

    void newPictureRendersAgain_data()
    {
        addSourceRows();
    }

    void newPictureRendersAgain()
    {
        QFETCH(bool, sourceOpaque);
        QFETCH(qreal, zoom);
        ShadowView shadowView(QSize(300, 200), QSize(600, 400), sourceOpaque, zoom);
        QVERIFY(shadowView.show());
        shadowView.onScreen();
        shadowView.image->setPixmap(picture(QSize(200, 260), Qt::yellow));
        const QImage shown = shadowView.onScreen();
        QCOMPARE(shown, shadowView.reference());
        const QPoint inside = shadowView.view.mapFromScene(QPointF(150, 240));
        QCOMPARE(QColor(shown.pixel(inside)), QColor(Qt::yellow));
    }
};

QTEST_MAIN(CachedDropShadowEffectTest)
#include "cacheddropshadoweffecttest.moc"
