// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotpreview.h"

#include "boxtextgraphicsitem.h"
#include "dragoutfolder.h"
#include "inputdriver.h"
#include "modaldialoganswerer.h"
#include "settings.h"
#include "snapshotcanvas.h"
#include "testsettings.h"
#include "textgraphicsitem.h"

#include <KLineEdit>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Drives a real editor window and checks the picture it hands to other programs, by clipboard and
// by drag and drop. Before each test a fresh editor is opened on a generated pattern and three
// items are drawn on it, so that the picture handed over differs from the bare one. Separate
// processes then read the clipboard or take the drop, and their results are compared pixel by
// pixel with the saved or rendered picture. While they run, this process has to keep its event
// loop going, since it is the one serving the data.
const QSize imageSize(400, 260);

QImage pattern()
{
    QImage image(imageSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The channels wrap at 256 and depend on the position, so a shifted or scaled copy
            // does not compare equal: pixel (100, 10) is red 510 % 256 = 254, green 30, blue 1000
            // % 256 = 232.
            image.setPixel(x, y, qRgb((x * 5 + y) % 256, (y * 3) % 256, (x * y) % 256));
        }
    }
    return image;
}

// Another program's answer, while this one goes on serving the clipboard or the drag.
QByteArray runAndWait(QProcess &process, const QString &program, const QStringList &arguments, int timeout = 10000)
{
    process.start(program, arguments);
    // A blocking waitForFinished() here would stop the event loop, and the other program would
    // wait for data this process could not deliver. A program that fails to start also ends the
    // wait, with empty output.
    if (!QTest::qWaitFor(
            [&process] {
                return process.state() == QProcess::NotRunning;
            },
            timeout)) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

// What a second program reads from the clipboard.
QByteArray clipboard(const QString &target)
{
    // The target is a format name such as "image/png", or "TARGETS" for the list of formats on
    // offer.
    QProcess xclip;
    return runAndWait(xclip,
                      QStringLiteral("xclip"),
                      {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target, QStringLiteral("-o")});
}

QImage decoded(const QByteArray &png)
{
    // QImage's comparison takes the pixel format into account, so both sides of each comparison
    // are brought to ARGB32. Bytes that are no PNG give a null image.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Trigger = std::function<void(SnapshotPreview *)>;
}
// Lets the test table store a Trigger in a column and QFETCH take it out; the macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Trigger)

class PictureTransferTest : public QObject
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
        // Polls from here on, before the editor exists, and starts each test with no handlers and
        // empty logs.
        answerer = std::make_unique<ModalDialogAnswerer>();
        preview = new SnapshotPreview(QPixmap::fromImage(pattern()));
        preview->move(40, 40);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        // A box left selected, a text box with text and a pixelated area.
        draw(QStringLiteral("pixelateBtn"), QPointF(200, 120), QPointF(330, 220));
        draw(QStringLiteral("textBtn"), QPointF(20, 150), QPointF(150, 220));
        QTest::keyClicks(canvas(), QStringLiteral("note"));
        draw(QStringLiteral("boxBtn"), QPointF(30, 30), QPointF(160, 110));
        // The point lies on the left edge of the box just drawn, halfway between y = 30 and y =
        // 110.
        InputDriver::forScene(canvas()).click(QPointF(30, 70));
        QCOMPARE(canvas()->scene()->selectedItems().size(), 1);
    }

    void cleanup()
    {
        QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
        // A handler left over means that a dialog the test expected never appeared.
        QVERIFY(answerer->allAnswered());
        // Null after a test that deleted the editor itself; deleting null does nothing.
        delete preview.data();
        answerer.reset();
        dir.reset();
    }

    void copyPutsTheSavedPixelsOnTheClipboard_data()
    {
        QTest::addColumn<Trigger>("copy");
        QTest::newRow("button") << Trigger([](SnapshotPreview *preview) {
            QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("copyBtn")), Qt::LeftButton);
        });
        // The table is filled before init() has made an editor, so the lambda captures this and
        // looks up the canvas only when it runs.
        QTest::newRow("keys on the canvas") << Trigger([this](SnapshotPreview *) {
            QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        });
        QTest::newRow("keys while typing in a text box") << Trigger([this](SnapshotPreview *) {
            auto textBox = textBoxItem();
            InputDriver::forScene(canvas()).click(textBox->textItem()->sceneBoundingRect().center());
            QTest::keyClicks(canvas(), QStringLiteral(" more"));
            QVERIFY(textBox->textItem()->hasFocus());
            QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            // The shortcut has to copy the picture even with the text cursor active, and must
            // leave the typed text as it was.
            QCOMPARE(textBox->textItem()->toPlainText(), QStringLiteral("note more"));
        });
        QTest::newRow("keys in the name line") << Trigger([this](SnapshotPreview *) {
            nameLine()->setFocus();
            QTest::keyClick(nameLine(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        });
    }
    void copyPutsTheSavedPixelsOnTheClipboard()
    {
        QFETCH(Trigger, copy);
        copy(preview);
        // Saved after the copy with nothing edited in between, so both show the same canvas,
        // including the " more" that one row types first.
        save(QStringLiteral("saved"));
        const QImage saved = QImage(dir->filePath(QStringLiteral("saved.png"))).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!saved.isNull());
        // The list has one format per line, and only a whole line equal to "image/png" counts.
        QVERIFY(clipboard(QStringLiteral("TARGETS")).split('\n').contains("image/png"));
        const QImage copied = decoded(clipboard(QStringLiteral("image/png")));
        QCOMPARE(copied.size(), imageSize);
        QVERIFY(copied == saved);
        // What the canvas shows is part of it: not the bare picture.
        QVERIFY(copied != pattern().convertToFormat(QImage::Format_ARGB32));
    }

    void clipboardKeepsThePictureAfterTheEditorCloses()
    {
        QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage copied = preview->getFinalPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // Queued before close(), which returns only after the question about unsaved changes is
        // answered; the answerer's timer fires inside that dialog's event loop. Copying alone does
        // not count as saving.
        answerer->expectButton(QStringLiteral("Discard"));
        QVERIFY(preview->close());
        delete preview.data();
        QCoreApplication::processEvents();
        QVERIFY(decoded(clipboard(QStringLiteral("image/png"))) == copied);
    }

    void ctrlCStillCopiesTheSelectedItems()
    {
        QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage copied = preview->getFinalPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        InputDriver::forScene(canvas()).click(QPointF(30, 70));
        QCOMPARE(canvas()->scene()->selectedItems().size(), 1);
        QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
        // The three items drawn in init() plus the pasted one.
        QCOMPARE(canvas()->stackingOrder().size(), 4);
        // The picture stays on the clipboard.
        QVERIFY(decoded(clipboard(QStringLiteral("image/png"))) == copied);
    }

    void dragCarriesThePictureAndAFile_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("drag handle") << "handle";
        QTest::newRow("bottom bar") << "bar";
    }
    void dragCarriesThePictureAndAFile()
    {
        QFETCH(QString, start);
        nameLine()->setText(QStringLiteral("dragged"));
        const QImage expected = preview->getFinalPixmap().toImage().convertToFormat(QImage::Format_ARGB32);

        QProcess target;
        target.start(QStringLiteral(DROP_TARGET), {dir->path(), QStringLiteral("1200"), QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("300")});
        QVERIFY(QTest::qWaitFor(
            [&target] {
                return target.canReadLine();
            },
            10000));
        const QList<QByteArray> ready = target.readLine().trimmed().split(' ');
        QCOMPARE(ready.value(0), QByteArray("ready"));
        // The drop target reports its actual rectangle after the word "ready", and the drag aims
        // at that rather than at the numbers passed to it. A missing part reads as 0.
        const QRect targetRect(ready.value(1).toInt(), ready.value(2).toInt(), ready.value(3).toInt(), ready.value(4).toInt());
        // An overlap could let the drop land on the editor itself.
        QVERIFY(!targetRect.intersects(preview->frameGeometry()));

        QWidget *handle = preview->findChild<QLabel *>(QStringLiteral("dragHandle"));
        QPoint from = handle->mapToGlobal(handle->rect().center());
        if (start == QLatin1String("bar")) {
            // The bar's margin above the handle.
            QWidget *bar = preview->findChild<QWidget *>(QStringLiteral("bottomToolbar"));
            // Level with the handle's centre, but one pixel below the bar's top edge; the check
            // that follows makes sure no child widget lies there.
            from = bar->mapToGlobal(QPoint(handle->mapTo(bar, handle->rect().center()).x(), 1));
            QCOMPARE(QApplication::widgetAt(from), bar);
        } else {
            QCOMPARE(QApplication::widgetAt(from), handle);
        }
        const QPoint to = targetRect.center();
        auto point = [](const QPoint &p) {
            return QStringList{QString::number(p.x()), QString::number(p.y())};
        };
        QStringList steps{QStringLiteral("mousemove"), QStringLiteral("--sync")};
        steps << point(from) << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousedown") << QStringLiteral("1");
        // Moves in eight paced steps, as a hand would, so that the drag starts and the target sees
        // it arrive. From x = 200 to x = 1400 the stops are 350, 500 and so on, the last exactly
        // on the target's centre.
        for (int i = 1; i <= 8; ++i) {
            steps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove") << point(from + (to - from) * i / 8);
        }
        steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove") << point(to + QPoint(4, 4));
        steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
        QProcess xdotool;
        // The event loop keeps running meanwhile, as the editor has to handle the mouse and the
        // drag. The pauses add up to 1.6 seconds, well within the default limit of 10.
        runAndWait(xdotool, QStringLiteral("xdotool"), steps);
        QCOMPARE(xdotool.exitCode(), 0);
        QVERIFY(QTest::qWaitFor(
            [&target] {
                return target.state() == QProcess::NotRunning;
            },
            10000));
        QCOMPARE(target.readAllStandardOutput().trimmed(), QByteArray("dropped"));

        const QList<QByteArray> formats = readFile(dir->filePath(QStringLiteral("formats.txt"))).split('\n');
        QVERIFY(formats.contains("image/png"));
        QVERIFY(formats.contains("text/uri-list"));
        QVERIFY(decoded(readFile(dir->filePath(QStringLiteral("image.png")))) == expected);
        const QUrl url(QString::fromUtf8(readFile(dir->filePath(QStringLiteral("urls.txt")))));
        QVERIFY(url.isLocalFile());
        const QFileInfo file(url.toLocalFile());
        QCOMPARE(file.fileName(), QStringLiteral("dragged.png"));
        // absolutePath() is the file's directory, so with the slash added the file has to lie in a
        // subfolder of the drag-out folder, not directly in it.
        QVERIFY(file.absolutePath().startsWith(DragOutFolder::instance()->path() + QLatin1Char('/')));
        // The other program read the file at the drop.
        QVERIFY(decoded(readFile(dir->filePath(QStringLiteral("url-1")))) == expected);
    }

    void dragOutFolderIsPrivateAndGoesWithTheProgram()
    {
        QString folderPath;
        {
            // Owns the folder as its parent; leaving the block destroys both, and the directory
            // must be gone from the disk afterwards.
            QObject application;
            auto folder = new DragOutFolder(&application);
            QString error;
            const QString first = folder->write("one", QStringLiteral("same.png"), &error);
            const QString second = folder->write("two", QStringLiteral("same.png"), &error);
            QVERIFY2(!first.isEmpty() && !second.isEmpty(), qPrintable(error));
            // A second drag under the same name leaves the first file alone.
            QVERIFY(first != second);
            QCOMPARE(readFile(first), QByteArray("one"));
            QCOMPARE(readFile(second), QByteArray("two"));
            folderPath = folder->path();
            // None of these bits may be set: mode 0700 passes, 0755 does not.
            QCOMPARE(QFileInfo(folderPath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ExeGroup),
                     QFileDevice::Permissions());
        }
        QVERIFY(!QFileInfo::exists(folderPath));
    }

private:
    SnapshotCanvas *canvas() const
    {
        return preview->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    }

    KLineEdit *nameLine() const
    {
        return preview->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"));
    }

    BoxTextGraphicsItem *textBoxItem() const
    {
        const auto items = canvas()->stackingOrder();
        for (QGraphicsItem *item : items) {
            // A plain item gives a null graphics object, which the cast passes on as null, so the
            // loop moves to the next item.
            if (auto textBox = qobject_cast<BoxTextGraphicsItem *>(item->toGraphicsObject())) {
                return textBox;
            }
        }
        return nullptr;
    }

    void draw(const QString &tool, const QPointF &from, const QPointF &to)
    {
        QTest::mouseClick(preview->findChild<QPushButton *>(tool), Qt::LeftButton);
        InputDriver::forScene(canvas()).drag(from, to);
    }

    void save(const QString &name)
    {
        // With a location set and no question asked, no file dialog opens, which the answerer
        // would log as unexpected.
        Settings::self()->setDontAskSaveLocation(true);
        Settings::self()->setDefaultSaveLocationUrl(QUrl::fromLocalFile(dir->path()).toString());
        nameLine()->setText(name);
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
    }

    // Turns null when a test deletes the editor, so that cleanup() does not delete it twice.
    QPointer<SnapshotPreview> preview;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

QTEST_MAIN(PictureTransferTest)
#include "picturetransfertest.moc"
