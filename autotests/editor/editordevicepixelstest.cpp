// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Runs with QT_SCALE_FACTOR=2: the editor shows the picture at its own
// pixels, one on each pixel of the screen, and annotations at the size they
// have in the saved picture, read back from the X server in device pixels.

#include "editorwindow.h"
#include "modaldialoganswerer.h"
#include "plainxconnection.h"
#include "shownpixels.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "testsettings.h"
#include "xdotool.h"

#include <KColorButton>
#include <KWindowInfo>

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace
{

using Points = QList<QPointF>;

// No two neighbours alike: a picture scaled or shifted by a pixel shows it.
QImage patternPicture(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, (x + y) % 2 ? qRgb((x * 3) % 256, (y * 5) % 256, 40) : qRgb(230, (x * 7 + y * 11) % 256, 200));
        }
    }
    return picture;
}
}

class EditorDevicePixelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qApp->devicePixelRatio() != 2.0) {
            QSKIP("needs a device pixel ratio of 2: run it with QT_SCALE_FACTOR=2");
        }
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(x.isValid());
    }

    void init()
    {
        TestSettings::reset();
        answerer = std::make_unique<ModalDialogAnswerer>();
    }

    void cleanup()
    {
        editor.reset();
        answerer.reset();
    }

    // The capture's pixels on the screen's, 1:1, at 100 %; what is drawn on
    // it shows as the saved picture holds it, pixel for pixel.
    void pictureShowsAtItsDevicePixels_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<Points>("path");
        // The most a channel may differ by.
        QTest::addColumn<int>("tolerance");
        QTest::newRow("the picture alone") << "" << Points() << 0;
        QTest::newRow("a box on it") << "b" << Points{{40, 30}, {100, 70}, {160, 120}} << 0;
        QTest::newRow("an arrow on it") << "a" << Points{{40, 180}, {120, 150}, {200, 120}} << 0;
        // The digit casts its shadow within the circle's: on the screen the blur of
        // that shadow starts on a logical pixel, two device pixels, in the file
        // on any pixel, and the blur, which halves its image, rounds apart.
        QTest::newRow("a number on it") << "n" << Points{{150, 100}} << 10;
        QTest::newRow("a pen stroke on it") << "p" << Points{{30, 150}, {90, 120}, {150, 170}, {250, 110}} << 0;
        QTest::newRow("a highlighter stroke on it") << "h" << Points{{20, 60}, {150, 65}, {280, 60}} << 0;
        QTest::newRow("a Pixelate area on it") << "x" << Points{{180, 20}, {220, 60}, {270, 110}} << 0;
    }

    void pictureShowsAtItsDevicePixels()
    {
        QFETCH(QString, tool);
        QFETCH(Points, path);
        QFETCH(int, tolerance);
        const QImage picture = patternPicture(QSize(301, 201));
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(picture));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        QCOMPARE(canvas->zoomLevel(), 1.0);
        QCOMPARE(editor->preview()->findChild<QToolButton *>(QStringLiteral("zoomBtn"))->text(), QStringLiteral("100%"));
        if (!tool.isEmpty()) {
            editor->preview()->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(QColor(20, 60, 255));
            Xdotool::key(tool);
            QList<QPoint> onScreen;
            for (const QPointF &point : qAsConst(path)) {
                onScreen.append(devicePixelOf(point));
            }
            Xdotool::drag(onScreen);
            QTRY_COMPARE(editor->annotations().size(), 1);
        }
        const QImage expected = tool.isEmpty() ? picture : editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect shown(devicePixelOf(QPointF(0, 0)), picture.size());
        QString difference;
        const bool same = QTest::qWaitFor(
            [&] {
                difference = ShownPixels::firstDifference(x.read(shown).convertToFormat(QImage::Format_RGB32), expected, tolerance);
                return difference.isEmpty();
            },
            3000);
        QVERIFY2(same, qPrintable(difference));
    }

private:
    /// The screen's device pixel where the canvas shows a point of the picture.
    QPoint devicePixelOf(const QPointF &scenePoint) const
    {
        // The window's place from the X server: Qt's own is rounded to whole
        // pixels; inside the window a pixel is exactly two device pixels.
        SnapshotCanvas *canvas = editor->canvas();
        const QPoint inWindow = canvas->viewport()->mapTo(editor->preview(), canvas->mapFromScene(QPointF(0, 0)));
        const QPoint window = KWindowInfo(editor->preview()->winId(), NET::WMGeometry).geometry().topLeft();
        return window + inWindow * qApp->devicePixelRatio() + scenePoint.toPoint();
    }

    PlainXConnection x;
    std::unique_ptr<EditorWindow> editor;
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

QTEST_MAIN(EditorDevicePixelsTest)
#include "editordevicepixelstest.moc"
