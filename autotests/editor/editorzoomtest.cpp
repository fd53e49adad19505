// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The editor's zoom, with the keys, the wheel and the zoom button through
// the X server: what is clicked, drawn and dragged lands on the picture
// where the pointer shows it, and the saved picture stays the same.

#include "editorwindow.h"
#include "handlegraphicsitem.h"
#include "modaldialoganswerer.h"
#include "settings.h"
#include "shownpixels.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "testsettings.h"
#include "vistrelgraphicsitem.h"
#include "xdotool.h"

#include <KColorButton>

#include <QAbstractButton>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace
{
using Points = QList<QPointF>;
constexpr QRgb itemColour = 0xff0000ff;

QImage whitePicture(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// A pattern with no two neighbours alike.
QImage patternPicture(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb((x * 3) % 256, (y * 5) % 256, (x * 7 + y * 11) % 256));
        }
    }
    return picture;
}

// The keys that take the zoom from 100 % to the level.
QStringList zoomKeys(double level)
{
    if (level < 1) {
        // 75 %, 67 %, 50 %.
        return {QStringLiteral("ctrl+minus"), QStringLiteral("ctrl+minus"), QStringLiteral("ctrl+minus")};
    }
    if (level > 1) {
        // 125 %, 150 %, 200 %.
        return {QStringLiteral("ctrl+plus"), QStringLiteral("ctrl+plus"), QStringLiteral("ctrl+plus")};
    }
    return {};
}
}

class EditorZoomTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        TestSettings::reset();
        answerer = std::make_unique<ModalDialogAnswerer>();
    }

    void cleanup()
    {
        editor.reset();
        QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
        answerer.reset();
    }

    // Zoomed with the keys, a click on a pixel the screen shows of an item
    // selects that item, and the zoom button tells the level.
    void clickOnAnItemsPixelSelectsIt_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<Points>("path");
        const struct {
            const char *name;
            const char *tool;
            Points path;
        } items[] = {
            {"box", "b", {{150, 110}, {200, 140}, {250, 190}}},
            {"ellipse", "e", {{150, 110}, {200, 140}, {250, 190}}},
            {"line", "l", {{150, 190}, {200, 150}, {250, 110}}},
            {"arrow", "a", {{150, 110}, {200, 150}, {250, 190}}},
            {"pen stroke", "p", {{150, 150}, {180, 120}, {220, 180}, {250, 150}}},
        };
        for (double level : {0.5, 1.0, 2.0}) {
            for (const auto &item : items) {
                QTest::addRow("%s at %d %%", item.name, int(level * 100)) << level << QString::fromLatin1(item.tool) << item.path;
            }
        }
    }

    void clickOnAnItemsPixelSelectsIt()
    {
        QFETCH(double, level);
        QFETCH(QString, tool);
        QFETCH(Points, path);
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(whitePicture(QSize(400, 300))));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        editor->preview()->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(QColor(itemColour));
        // A box beside it, in another colour, which the click must not take.
        editor->preview()->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(QColor(Qt::darkGreen));
        Xdotool::key(QStringLiteral("b"));
        Xdotool::drag(editor->globalAt(Points{{20, 20}, {50, 40}, {90, 70}}));
        editor->preview()->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(QColor(itemColour));
        Xdotool::key(tool);
        Xdotool::drag(editor->globalAt(path));
        QTRY_COMPARE(editor->annotations().size(), 2);
        VistrelGraphicsItem *item = editor->annotations().last();

        for (const QString &key : zoomKeys(level)) {
            Xdotool::key(key);
        }
        QTRY_COMPARE(canvas->zoomLevel(), level);
        auto zoomButton = editor->preview()->findChild<QToolButton *>(QStringLiteral("zoomBtn"));
        QCOMPARE(zoomButton->text(), QStringLiteral("%1%").arg(int(level * 100)));

        // A pixel of the item's own colour on the screen, with one of its neighbours alike.
        QTest::qWait(50);
        const QImage shown = ShownPixels::viewportOnScreen(canvas);
        const QRect reach = canvas->mapFromScene(item->sceneBoundingRect()).boundingRect() & shown.rect();
        QPoint hit(-1, -1);
        for (int y = reach.top() + 1; y < reach.bottom() && hit.x() < 0; ++y) {
            for (int x = reach.left() + 1; x < reach.right() && hit.x() < 0; ++x) {
                if (shown.pixel(x, y) == itemColour && (shown.pixel(x + 1, y) == itemColour || shown.pixel(x, y + 1) == itemColour)) {
                    hit = QPoint(x, y);
                }
            }
        }
        QVERIFY2(hit.x() >= 0, "the item does not show on the screen");
        Xdotool::click(canvas->viewport()->mapToGlobal(hit));
        QTRY_VERIFY(item->isSelected());
        QCOMPARE(canvas->scene()->selectedItems().size(), 1);
    }

    // The file and the picture flattened for it are the same at every zoom.
    void savedPictureDoesNotDependOnTheZoom_data()
    {
        QTest::addColumn<double>("level");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("fitted to a small window") << 0.0;
    }

    void savedPictureDoesNotDependOnTheZoom()
    {
        QFETCH(double, level);
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(patternPicture(QSize(1000, 700))));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        const struct {
            const char *tool;
            Points path;
        } drawn[] = {
            {"b", {{40, 40}, {100, 80}, {160, 120}}},
            {"h", {{20, 200}, {200, 210}, {380, 200}}},
            {"p", {{200, 40}, {250, 90}, {300, 40}, {350, 90}}},
            {"x", {{220, 150}, {280, 200}, {350, 260}}},
            {"l", {{30, 280}, {120, 240}, {200, 280}}},
        };
        for (const auto &item : drawn) {
            Xdotool::key(QString::fromLatin1(item.tool));
            Xdotool::drag(editor->globalAt(item.path));
        }
        QTRY_COMPARE(editor->annotations().size(), 5);
        const QImage atActualSize = editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QString difference = ShownPixels::waitForScene(canvas, atActualSize);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        if (level > 0) {
            for (const QString &key : zoomKeys(level)) {
                Xdotool::key(key);
            }
            QTRY_COMPARE(canvas->zoomLevel(), level);
        } else {
            canvas->zoomToFitWindow();
            editor->preview()->resize(editor->preview()->minimumSize());
            QTRY_VERIFY(canvas->zoomLevel() < 0.75);
        }
        QTest::qWait(50);
        difference = ShownPixels::firstDifference(editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), atActualSize);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Zoomed, a box is drawn between the picture's points under the pointer,
    // its handles keep their size on the screen, and a handle dragged takes
    // the corner to the point under the pointer.
    void drawingAndHandlesFollowThePointer_data()
    {
        QTest::addColumn<double>("level");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("200 %") << 2.0;
    }

    void drawingAndHandlesFollowThePointer()
    {
        QFETCH(double, level);
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(whitePicture(QSize(400, 300))));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        for (const QString &key : zoomKeys(level)) {
            Xdotool::key(key);
        }
        QTRY_COMPARE(canvas->zoomLevel(), level);
        const QRectF box(170, 120, 60, 50);
        Xdotool::key(QStringLiteral("b"));
        Xdotool::drag(editor->globalAt(Points{box.topLeft(), box.center(), box.bottomRight()}));
        QTRY_COMPARE(editor->annotations().size(), 1);
        VistrelGraphicsItem *item = editor->annotations().first();
        // A screen pixel is 1 / level of the picture's.
        const double pixel = 1 / level;
        QVERIFY(std::abs(item->sceneBoundingRect().center().x() - box.center().x()) <= pixel);
        const QRectF outline = item->mapRectToScene(item->shapeItem()->boundingRect());
        QVERIFY2(std::abs(outline.width() - box.width() - 5) <= 2 * pixel, qPrintable(QString::number(outline.width())));

        Xdotool::click(editor->globalAt(QPointF(box.left(), box.center().y())));
        QTRY_VERIFY(item->isSelected());
        HandleGraphicsItem *corner = item->handles().last();
        const QRect handleShown = canvas->mapFromScene(corner->sceneBoundingRect()).boundingRect();
        QVERIFY2(std::abs(handleShown.width() - 12) <= 2, qPrintable(QString::number(handleShown.width())));
        const QPointF to = box.bottomRight() + QPointF(30, 20);
        Xdotool::drag(editor->globalAt(Points{box.bottomRight(), (box.bottomRight() + to) / 2, to}));
        QTRY_VERIFY(std::abs(corner->scenePos().x() - to.x()) <= pixel && std::abs(corner->scenePos().y() - to.y()) <= pixel);
    }

    // Ctrl and the wheel zoom in steps, keeping the picture's point under the pointer.
    void ctrlWheelZoomsAroundThePointer()
    {
        // As wide as the view can get: a picture narrower than the editor's
        // bottom bar lies centred, with nothing to scroll at the first step.
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(patternPicture(QSize(1200, 700))));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        QCOMPARE(canvas->zoomLevel(), 1.0);
        const QPointF held(300, 200);
        const QPoint pointer = editor->globalAt(held);
        Xdotool::run({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
        const auto turn = [](const char *button) {
            Xdotool::run({QStringLiteral("keydown"),
                          QStringLiteral("ctrl"),
                          QStringLiteral("click"),
                          QString::fromLatin1(button),
                          QStringLiteral("keyup"),
                          QStringLiteral("ctrl")});
        };
        turn("4");
        QTRY_COMPARE(canvas->zoomLevel(), 1.25);
        turn("4");
        QTRY_COMPARE(canvas->zoomLevel(), 1.5);
        const QPointF under = canvas->mapToScene(canvas->viewport()->mapFromGlobal(pointer));
        QVERIFY2(QLineF(under, held).length() <= 1.5, qPrintable(QStringLiteral("%1, %2").arg(under.x()).arg(under.y())));
        turn("5");
        QTRY_COMPARE(canvas->zoomLevel(), 1.25);
        // Without Ctrl the wheel scrolls, as it did.
        const int scrolled = canvas->verticalScrollBar()->value();
        Xdotool::run({QStringLiteral("click"), QStringLiteral("5")});
        QTRY_VERIFY(canvas->verticalScrollBar()->value() > scrolled);
        QCOMPARE(canvas->zoomLevel(), 1.25);
    }

    // A picture larger than the screen opens whole, fitted to the window
    // without scroll bars; Ctrl+0 shows it at its pixels, the zoom button's
    // menu fits it again.
    void largePictureOpensFittedToTheWindow()
    {
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QSize size(screen.width() * 2 + 10, screen.height() * 2);
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(patternPicture(size)));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        QVERIFY(canvas->zoomFitsWindow());
        QVERIFY2(canvas->zoomLevel() < 0.5 && canvas->zoomLevel() > 0.2, qPrintable(QString::number(canvas->zoomLevel())));
        const auto showsAll = [canvas] {
            const QRect shown = canvas->mapFromScene(canvas->sceneRect()).boundingRect();
            return canvas->viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown) && !canvas->horizontalScrollBar()->isVisible()
                && !canvas->verticalScrollBar()->isVisible();
        };
        QTRY_VERIFY(showsAll());
        auto zoomButton = editor->preview()->findChild<QToolButton *>(QStringLiteral("zoomBtn"));
        QCOMPARE(zoomButton->text(), QStringLiteral("%1%").arg(qRound(canvas->zoomLevel() * 100)));

        Xdotool::key(QStringLiteral("ctrl+0"));
        QTRY_COMPARE(canvas->zoomLevel(), 1.0);
        QTRY_VERIFY(canvas->horizontalScrollBar()->isVisible() && canvas->verticalScrollBar()->isVisible());
        QCOMPARE(zoomButton->text(), QStringLiteral("100%"));
        // At its pixels: the screen shows them as they are.
        QTest::qWait(50);
        const QRect visible = canvas->mapToScene(canvas->viewport()->rect().adjusted(0, 0, -1, -1)).boundingRect().toAlignedRect() & QRect(QPoint(), size);
        const QRect part(visible.topLeft() + QPoint(2, 2), QSize(100, 80));
        const QString difference = ShownPixels::firstDifference(ShownPixels::areaOnScreen(canvas, part), patternPicture(size).copy(part));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The menu runs its own event loop: its entry is clicked from within it.
        QMenu *menu = zoomButton->menu();
        QTimer chooser;
        chooser.setInterval(50);
        connect(&chooser, &QTimer::timeout, menu, [menu, &chooser] {
            if (menu->isVisible()) {
                chooser.stop();
                QAction *fit = menu->actions().first();
                Xdotool::click(menu->mapToGlobal(menu->actionGeometry(fit).center()));
            }
        });
        chooser.start();
        Xdotool::click(zoomButton->mapToGlobal(zoomButton->rect().center()));
        QTRY_VERIFY(canvas->zoomFitsWindow());
        QTRY_VERIFY(showsAll());
    }

private:
    std::unique_ptr<EditorWindow> editor;
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

QTEST_MAIN(EditorZoomTest)
#include "editorzoomtest.moc"
