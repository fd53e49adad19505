// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The pen, the highlighter, the line, the arrow with Shift and the crop,
// worked with the pointer and the keys through the X server, read back from
// the screen and from the saved file.

#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "editoractions.h"
#include "editorwindow.h"
#include "modaldialoganswerer.h"
#include "settings.h"
#include "shownpixels.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "testsettings.h"
#include "textgraphicsitem.h"
#include "vistrelgraphicsitem.h"
#include "xdotool.h"

#include <KColorButton>
#include <KConfigGroup>
#include <KLineEdit>
#include <KSharedConfig>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace
{
const QSize pictureSize(300, 200);
// Four bands of known colours, left to right.
const QColor bands[] = {QColor(255, 255, 255), QColor(200, 100, 50), QColor(0, 0, 0), QColor(90, 160, 220)};

QImage bandedPicture()
{
    QImage picture(pictureSize, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb colour = bands[x * 4 / picture.width()].rgb();
        for (int y = 0; y < picture.height(); ++y) {
            picture.setPixel(x, y, colour);
        }
    }
    return picture;
}

// A pattern with no two neighbours alike, which shows any shift of a pixel.
QImage patternPicture()
{
    QImage picture(pictureSize, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb((x * 3) % 256, (y * 5) % 256, (x * 7 + y * 11) % 256));
        }
    }
    return picture;
}

// A colour multiplied onto another, channel by channel, as a marker on paper.
QColor multiplied(const QColor &under, const QColor &colour)
{
    const auto channel = [](int a, int b) {
        const int product = a * b;
        return (product + (product >> 8) + 0x80) >> 8;
    };
    return QColor(channel(under.red(), colour.red()), channel(under.green(), colour.green()), channel(under.blue(), colour.blue()));
}

using Points = QList<QPointF>;
}

class EditorToolsTest : public QObject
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
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        Settings::self()->setDontAskSaveLocation(true);
        Settings::self()->setDefaultSaveLocationUrl(QUrl::fromLocalFile(dir->path()).toString());
        answerer = std::make_unique<ModalDialogAnswerer>();
    }

    void cleanup()
    {
        editor.reset();
        QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
        answerer.reset();
        dir.reset();
    }

    // A tool chosen by its key draws along the pointer; the screen shows
    // what the file holds, pixel for pixel. On the stroke an opaque tool
    // shows its colour exactly, the highlighter its colour multiplied with
    // each band of the picture; off it the stroke's colour is not there.
    void toolDrawsWhatIsSaved_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("multiplies");
        QTest::addColumn<QString>("held");
        QTest::addColumn<Points>("path");
        QTest::addColumn<Points>("on");
        QTest::addColumn<Points>("off");
        // Through the middles between the pointer's positions, rounding the corners off.
        QTest::newRow("pen, smoothed") << "p" << QColor(0, 0, 255) << false << "" << Points{{20, 40}, {100, 40}, {100, 120}, {180, 120}, {260, 60}}
                                       << Points{{20, 40}, {60, 40}, {100, 80}, {140, 120}, {260, 60}} << Points{{99, 41}, {20, 150}, {200, 40}};
        QTest::newRow("highlighter over every band") << "h" << QColor(255, 255, 0) << true << ""
                                                     << Points{{10, 100}, {80, 100}, {150, 102}, {220, 100}, {290, 100}}
                                                     << Points{{30, 100}, {110, 100}, {180, 100}, {260, 100}} << Points{{30, 60}, {260, 150}};
        QTest::newRow("highlighter with Shift goes straight")
            << "h" << QColor(255, 255, 0) << true << "shift" << Points{{20, 100}, {80, 40}, {150, 160}, {220, 40}, {280, 100}}
            << Points{{50, 100}, {120, 100}, {190, 100}, {260, 100}} << Points{{80, 40}, {150, 160}, {220, 40}};
        QTest::newRow("line") << "l" << QColor(0, 160, 0) << false << "" << Points{{40, 150}, {140, 100}, {240, 50}} << Points{{40, 150}, {140, 100}, {240, 50}}
                              << Points{{40, 50}, {240, 150}};
        // The pointer ends 8.5° above the level: the line keeps to 15°.
        QTest::newRow("line with Shift keeps to 15°") << "l" << QColor(0, 160, 0) << false << "shift" << Points{{40, 150}, {140, 135}, {240, 120}}
                                                      << Points{{40, 150}, {137.6, 123.8}, {230, 98.9}} << Points{{240, 120}};
        // 20.9° below the level: the arrow keeps to 15°, its head where the pointer's distance takes it.
        QTest::newRow("arrow with Shift keeps to 15°") << "a" << QColor(0, 0, 255) << false << "shift" << Points{{40, 60}, {150, 100}, {250, 140}}
                                                       << Points{{150, 89.5}, {247.3, 115.6}} << Points{{240.6, 136.4}};
    }

    void toolDrawsWhatIsSaved()
    {
        QFETCH(QString, key);
        QFETCH(QColor, colour);
        QFETCH(bool, multiplies);
        QFETCH(QString, held);
        QFETCH(Points, path);
        QFETCH(Points, on);
        QFETCH(Points, off);
        const QImage picture = bandedPicture();
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(picture));
        QVERIFY(editor->show());
        editor->preview()->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(colour);
        Xdotool::key(key);
        QTRY_VERIFY(!editor->button("arrowBtn")->isChecked() || key == QLatin1String("a"));
        Xdotool::drag(editor->globalAt(path), held);
        QTRY_COMPARE(editor->annotations().size(), 1);

        editor->preview()->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("drawn"));
        Xdotool::key(QStringLiteral("ctrl+s"));
        const QString file = dir->filePath(QStringLiteral("drawn.png"));
        QTRY_VERIFY(QFileInfo::exists(file));
        const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), pictureSize);
        const QString difference = ShownPixels::waitForScene(editor->canvas(), saved);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        for (const QPointF &point : qAsConst(on)) {
            const QPoint pixel = point.toPoint();
            const QColor expected = multiplies ? multiplied(picture.pixelColor(pixel), colour) : colour;
            QVERIFY2(
                saved.pixelColor(pixel) == expected,
                qPrintable(QStringLiteral("at %1, %2: %3 instead of %4").arg(pixel.x()).arg(pixel.y()).arg(saved.pixelColor(pixel).name(), expected.name())));
        }
        for (const QPointF &point : qAsConst(off)) {
            const QPoint pixel = point.toPoint();
            QVERIFY2(saved.pixelColor(pixel) != (multiplies ? multiplied(picture.pixelColor(pixel), colour) : colour)
                         || saved.pixel(pixel) == picture.pixel(pixel),
                     qPrintable(QStringLiteral("the stroke reaches %1, %2").arg(pixel.x()).arg(pixel.y())));
        }
    }

    // The crop tool's frame, applied with Enter or the button, cuts the
    // picture: the file holds exactly that part of what was shown before,
    // the annotations on it where they were; undone, the whole picture is
    // back. Esc or another tool leaves the picture as it was.
    void cropKeepsTheAnnotationsOnThePicture_data()
    {
        QTest::addColumn<QString>("finish");
        QTest::addColumn<bool>("cropped");
        QTest::newRow("Enter applies") << "Return" << true;
        QTest::newRow("the button applies") << "button" << true;
        QTest::newRow("Esc leaves") << "Escape" << false;
        QTest::newRow("another tool leaves") << "b" << false;
    }

    void cropKeepsTheAnnotationsOnThePicture()
    {
        QFETCH(QString, finish);
        QFETCH(bool, cropped);
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(patternPicture()));
        QVERIFY(editor->show());
        SnapshotCanvas *canvas = editor->canvas();
        // A box inside the crop, a pen stroke and a Pixelate area across its edges.
        Xdotool::key(QStringLiteral("b"));
        Xdotool::drag(editor->globalAt(Points{{80, 60}, {120, 90}, {160, 110}}));
        Xdotool::key(QStringLiteral("p"));
        Xdotool::drag(editor->globalAt(Points{{10, 150}, {80, 140}, {150, 160}, {290, 120}}));
        Xdotool::key(QStringLiteral("x"));
        Xdotool::drag(editor->globalAt(Points{{200, 10}, {240, 40}, {280, 70}}));
        QTRY_COMPARE(editor->annotations().size(), 3);
        const QImage before = editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const int editsBefore = canvas->undoStack()->count();
        const QString name = editor->preview()->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->text();

        Xdotool::key(QStringLiteral("c"));
        const QRect kept(45, 25, 210, 140);
        Xdotool::drag(editor->globalAt(Points{QPointF(kept.topLeft()), QPointF(150, 100), QPointF(kept.topLeft() + QPoint(kept.width(), kept.height()))}));
        QTRY_VERIFY(canvas->cropFrame());
        QTRY_VERIFY(editor->preview()->findChild<QWidget *>(QStringLiteral("cropBar"))->isVisible());
        // Outside the frame the picture shows darker, inside as it is.
        const QImage framed = ShownPixels::sceneOnScreen(canvas);
        QVERIFY(qGray(framed.pixel(10, 10)) < qGray(before.pixel(10, 10)) || qGray(before.pixel(10, 10)) < 20);
        QCOMPARE(framed.pixel(100, 40), before.pixel(100, 40));

        if (finish == QLatin1String("button")) {
            QAbstractButton *apply = editor->button("applyCropBtn");
            Xdotool::click(apply->mapToGlobal(apply->rect().center()));
        } else {
            Xdotool::key(finish);
        }
        QTRY_VERIFY(!canvas->cropFrame());
        QTRY_VERIFY(!editor->preview()->findChild<QWidget *>(QStringLiteral("cropBar"))->isVisible());
        if (!cropped) {
            QCOMPARE(canvas->undoStack()->count(), editsBefore);
            QCOMPARE(editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), before);
            QString difference = ShownPixels::waitForScene(canvas, before);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            return;
        }
        QCOMPARE(canvas->undoStack()->count(), editsBefore + 1);
        QVERIFY(editor->preview()->isImageModified());
        Xdotool::key(QStringLiteral("ctrl+s"));
        const QString path = dir->filePath(name + QStringLiteral(".png"));
        QTRY_VERIFY(QFileInfo::exists(path));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), kept.size());
        QString difference = ShownPixels::firstDifference(saved, before.copy(kept));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The annotations beyond the picture show veiled around it.
        difference = ShownPixels::waitForArea(canvas, canvas->scene()->sceneRect(), saved);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(!editor->preview()->isImageModified());

        Xdotool::key(QStringLiteral("ctrl+z"));
        QTRY_COMPARE(canvas->scene()->sceneRect(), QRectF(QPointF(0, 0), pictureSize));
        QCOMPARE(editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), before);
        QVERIFY(editor->preview()->isImageModified());
    }

    // A stroke or line copied and pasted with the keys, its original deleted,
    // shows and is saved as the original was, moved by the paste's step.
    void copiedStrokeIsPastedAsDrawn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Points>("path");
        QTest::newRow("pen") << "p" << Points{{60, 60}, {120, 90}, {160, 60}, {220, 120}};
        QTest::newRow("highlighter") << "h" << Points{{50, 80}, {150, 90}, {240, 85}};
        QTest::newRow("line") << "l" << Points{{60, 150}, {150, 110}, {230, 60}};
    }

    void copiedStrokeIsPastedAsDrawn()
    {
        QFETCH(QString, key);
        QFETCH(Points, path);
        QImage white(pictureSize, QImage::Format_RGB32);
        white.fill(Qt::white);
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(white));
        QVERIFY(editor->show());
        editor->preview()->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(QColor(200, 40, 160));
        Xdotool::key(key);
        Xdotool::drag(editor->globalAt(path));
        QTRY_COMPARE(editor->annotations().size(), 1);
        const QImage drawn = editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);

        for (const char *step : {"ctrl+a", "ctrl+c", "Delete", "ctrl+v"}) {
            Xdotool::key(QString::fromLatin1(step));
        }
        QTRY_COMPARE(editor->annotations().size(), 1);
        QImage expected = white;
        {
            QPainter painter(&expected);
            painter.drawImage(QPoint(-10, 10), drawn);
        }
        const QString difference = ShownPixels::waitForScene(editor->canvas(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    // While a text box is being edited the tools' letters are text: typed,
    // they show in the box and choose no tool; once the typing ends they
    // choose tools again.
    void toolKeysTypeIntoATextBeingEdited()
    {
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(bandedPicture()));
        QVERIFY(editor->show());
        Xdotool::key(QStringLiteral("t"));
        QTRY_VERIFY(editor->button("textBtn")->isChecked());
        Xdotool::drag(editor->globalAt(Points{{20, 20}, {100, 50}, {200, 80}}));
        QTRY_COMPARE(editor->annotations().size(), 1);
        auto *textBox = qobject_cast<BoxTextGraphicsItem *>(editor->annotations().first());
        QVERIFY(textBox);
        QTRY_VERIFY(textBox->textItem()->hasFocus());
        const QString typed = QStringLiteral("a back pen, hex line");
        Xdotool::run({QStringLiteral("type"), typed});
        QTRY_COMPARE(textBox->textItem()->toPlainText(), typed);
        QVERIFY(editor->button("textBtn")->isChecked());
        QVERIFY(!editor->canvas()->cropFrame());
        QCOMPARE(editor->annotations().size(), 1);
        // The letters show in the saved picture as on the screen.
        const QImage withText = editor->preview()->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(withText != bandedPicture());
        const QString difference = ShownPixels::waitForScene(editor->canvas(), withText);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        Xdotool::key(QStringLiteral("Escape"));
        QTRY_VERIFY(!textBox->textItem()->hasFocus());
        Xdotool::key(QStringLiteral("b"));
        QTRY_VERIFY(editor->button("boxBtn")->isChecked());
        QCOMPARE(textBox->textItem()->toPlainText(), typed);
    }

    // A key the user gave a tool in the editor's shortcuts chooses it, and
    // its tool tip tells it; the tool's old key chooses nothing any more.
    void keyChosenByTheUserChoosesTheTool()
    {
        KConfigGroup keys(KSharedConfig::openConfig(), EditorActions::configGroup);
        keys.writeEntry("tool_box", "G");
        keys.sync();
        editor = std::make_unique<EditorWindow>(QPixmap::fromImage(bandedPicture()));
        QVERIFY(editor->show());
        QCOMPARE(editor->button("boxBtn")->toolTip(), QStringLiteral("Draw a box (G)"));
        Xdotool::key(QStringLiteral("b"));
        QTest::qWait(200);
        QVERIFY(editor->button("arrowBtn")->isChecked());
        Xdotool::key(QStringLiteral("g"));
        QTRY_VERIFY(editor->button("boxBtn")->isChecked());
        Xdotool::drag(editor->globalAt(Points{{40, 40}, {100, 80}, {160, 120}}));
        QTRY_COMPARE(editor->annotations().size(), 1);
        QVERIFY(qobject_cast<BoxGraphicsItem *>(editor->annotations().first()));
        QVERIFY(!qobject_cast<BoxTextGraphicsItem *>(editor->annotations().first()));
    }

private:
    std::unique_ptr<EditorWindow> editor;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

QTEST_MAIN(EditorToolsTest)
#include "editortoolstest.moc"
