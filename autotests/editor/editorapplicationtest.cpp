// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The editor as the application drives it: captures and opened files go to
// the one editor window, and a whole capture, annotation and save as a user
// does it.

#include "applicationtestmain.h"
#include "testsettings.h"
#include "vistrelapplication.h"

#include "declaredsizepng.h"
#include "grabber.h"
#include "inputdriver.h"
#include "modaldialoganswerer.h"
#include "namedpipe.h"
#include "patternwindow.h"
#include "saveimagedirselectdialog.h"
#include "settings.h"
#include "shownpixels.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"

#include <KAboutData>
#include <KActionCollection>
#include <KFileWidget>
#include <KGlobalAccel>
#include <KLineEdit>
#include <KLocalizedString>

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace
{
// Drives the running application object through its own entry points, a grabbed region or the
// open-file dialog, and checks what the editor window shows, asks and writes to disk. A case tells
// the answerer beforehand which dialogs will come, because they open and are answered inside the
// call that triggers them. init() gives each case fresh settings and a fresh answerer; cleanup()
// checks that the dialogs were the expected ones and closes an editor left open. The application
// object and the temporary folder are shared by all cases.
int editorCount()
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // topLevelWidgets() includes hidden windows, so an editor that was hidden but not deleted
        // is counted too.
        count += qobject_cast<SnapshotPreview *>(window) ? 1 : 0;
    }
    return count;
}

// Encodes into memory rather than into a file, so that a case can cut the bytes short before
// writing them, or compare them with a file's contents later.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// False when the file cannot be opened and also when fewer bytes were taken than given. An
// existing file is emptied first, as WriteOnly alone truncates.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}
}

// A slot whose name ends in _data supplies the rows for the case of the same name. Qt Test runs
// init() and cleanup() around each row, so a row starts with no editor shown.
class EditorApplicationTest : public QObject
{
    Q_OBJECT

public:
    explicit EditorApplicationTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here ends the run before a case tries to write into the folder.
        QVERIFY(dir.isValid());
        // The application's deferred start runs before the first case.
        QTest::qWait(10);
    }

    void cleanupTestCase()
    {
        // The session's shortcut daemon gives Meta+Print to the next program only once this one lets go.
        for (QAction *action : app->actions()->actions()) {
            KGlobalAccel::self()->removeAllShortcuts(action);
        }
    }

    // The answerer is made anew for each row so that its record of dialogs starts empty; the cases
    // rely on this when they read seen.last() or compare seen.size().
    void init()
    {
        TestSettings::reset();
        answerer = std::make_unique<ModalDialogAnswerer>();
    }

    // Fails the case when a dialog came that it did not expect, or when one it expected never
    // came. Both checks come before the expectation for closing the editor is added, so that one
    // is not mistaken for the case's own.
    void cleanup()
    {
        QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
        QVERIFY(answerer->allAnswered());
        // Leave no editor behind for the next case.
        if (SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>()) {
            // Whether this is used is not checked, so an editor with nothing unsaved may also
            // close without asking.
            answerer->expectButton(QStringLiteral("Discard"));
            editor->close();
        }
        // The deletion on close is deferred to the event loop, hence the retry.
        QTRY_VERIFY(!ShownWindows::first<SnapshotPreview>());
        // Reset last, since the answerer must still be there to press Discard while the editor
        // closes.
        answerer.reset();
    }

    void newEditorOpensWhereTheRegionWas_data()
    {
        QTest::addColumn<QPoint>("topLeft");
        // Says whether the window's position is checked. The row at 0, 0 leaves the position open
        // and compares the picture alone.
        QTest::addColumn<bool>("moved");
        QTest::newRow("region away from the corner") << QPoint(230, 170) << true;
        QTest::newRow("region at the screen's corner") << QPoint(0, 0) << false;
    }
    void newEditorOpensWhereTheRegionWas()
    {
        QFETCH(QPoint, topLeft);
        QFETCH(bool, moved);
        regionGrabbed(pattern(QSize(200, 120)), topLeft);
        SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        // With this attribute close() also deletes the editor, which the cases that wait for their
        // QPointer to become null depend on.
        QVERIFY(editor->testAttribute(Qt::WA_DeleteOnClose));
        if (moved) {
            // The frame or, while the frame is not yet known, the window itself.
            QTRY_VERIFY(editor->pos() == topLeft || editor->geometry().topLeft() == topLeft);
        }
        // QImage treats pictures of different formats as unequal, so the editor's picture is
        // brought to RGB32 before the comparison.
        QCOMPARE(editor->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), pattern(QSize(200, 120)));
    }

    void titleShowsTheProgramOnce()
    {
        regionGrabbed(pattern(QSize(200, 120)), QPoint(230, 170));
        SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        // What the window manager reads: both the new and the old property.
        const QString expected = QStringLiteral("\"Vistrel - Editor\"");
        // xprop prints a string property in double quotes, so they belong to the expected value.
        // The comparison is retried because xprop asks the server, which may get the title a
        // little after the window is shown.
        QTRY_COMPARE(windowProperty(editor, "_NET_WM_NAME"), expected);
        QCOMPARE(windowProperty(editor, "WM_NAME"), expected);
    }

    void captureReplacesThePictureInTheOpenWindow()
    {
        regionGrabbed(pattern(QSize(200, 120)), QPoint(230, 170));
        QPointer<SnapshotPreview> editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->pos() == QPoint(230, 170) || editor->geometry().topLeft() == QPoint(230, 170));
        // Lets the window manager finish placing the window, as the position stored next is
        // compared with the one after the replacement.
        QTest::qWait(200);
        const QRect placed = editor->geometry();

        // Size, content and region all differ from the first capture, so neither a picture left in
        // place nor a window moved to the new region can pass.
        const QImage second = pattern(QSize(260, 90)).mirrored(true, false);
        answerer->expectButton(QStringLiteral("Discard"));
        regionGrabbed(second, QPoint(600, 500));
        QVERIFY(answerer->allAnswered());
        // The same object, not merely some editor: the QPointer would be null if the first one had
        // been deleted.
        QCOMPARE(ShownWindows::first<SnapshotPreview>(), editor.data());
        // Gives an unwanted move time to arrive before the position is compared.
        QTest::qWait(100);
        QCOMPARE(editor->geometry().topLeft(), placed.topLeft());
        QCOMPARE(editor->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), second);
    }

    void escOnTheReplaceQuestionKeepsThePicture()
    {
        regionGrabbed(pattern(QSize(200, 120)), QPoint(230, 170));
        QPointer<SnapshotPreview> editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("boxBtn")), Qt::LeftButton);
        InputDriver::forScene(canvas).drag(QPointF(30, 20), QPointF(150, 100));
        // Done before the reference picture is taken, since the canvas must then show exactly what
        // getFinalPixmap() returns. waitForScene() gives an empty string when the two match.
        canvas->deselectItems();
        QCOMPARE(canvas->stackingOrder().size(), 1);
        const QImage annotated = editor->getFinalPixmap().toImage();
        QCOMPARE(ShownPixels::waitForScene(canvas, annotated), QString());
        QTest::qWait(200);
        const QRect placed = editor->geometry();

        answerer->expectKey(QStringLiteral("Escape"));
        regionGrabbed(pattern(QSize(260, 90)).mirrored(true, false), QPoint(600, 500));
        QVERIFY(answerer->allAnswered());
        // An entry of seen starts with the dialog's title, followed by " | " and its text, so this
        // tells the save question from other dialogs.
        QVERIFY(answerer->seen.last().startsWith(QStringLiteral("Save image | ")));

        // The one editor, with its picture, its box and its unsaved state.
        QCOMPARE(ShownWindows::first<SnapshotPreview>(), editor.data());
        // A second editor would not show up through first(), so they are counted, hidden ones
        // included.
        QCOMPARE(editorCount(), 1);
        QCOMPARE(canvas->stackingOrder().size(), 1);
        QVERIFY(editor->isImageModified());
        QVERIFY(editor->getFinalPixmap().toImage() == annotated);
        QCOMPARE(ShownPixels::waitForScene(canvas, annotated), QString());
        // Position and size are both compared: the refused picture is 260 wide instead of 200 and
        // came from another region, and neither may have changed the window.
        QCOMPARE(editor->geometry(), placed);
    }

    void largerPictureFitsTheOpenWindow()
    {
        regionGrabbed(pattern(QSize(200, 120)), QPoint(100, 80));
        QPointer<SnapshotPreview> editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(200);

        const QImage larger = pattern(QSize(700, 460)).mirrored(true, false);
        answerer->expectButton(QStringLiteral("Discard"));
        regionGrabbed(larger, QPoint(300, 300));
        QCOMPARE(ShownWindows::first<SnapshotPreview>(), editor.data());
        auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        // The whole picture on screen, without scroll bars.
        QCOMPARE(ShownPixels::waitForScene(canvas, larger), QString());
        QVERIFY(canvas->viewport()->width() >= larger.width() && canvas->viewport()->height() >= larger.height());
        // Kept to compare with a newly made window below, so that replacing a picture and opening
        // it afresh lead to the same size.
        const QSize replacedSize = editor->size();

        // A fresh window for the same picture takes the same size.
        answerer->expectButton(QStringLiteral("Discard"));
        QVERIFY(editor->close());
        // Waits until the old editor is really deleted, so that the next grab has to make a new
        // window.
        QTRY_VERIFY(!editor);
        regionGrabbed(larger, QPoint(300, 300));
        QVERIFY(ShownWindows::first<SnapshotPreview>());
        QVERIFY(QTest::qWaitForWindowExposed(ShownWindows::first<SnapshotPreview>()));
        QCOMPARE(ShownWindows::first<SnapshotPreview>()->size(), replacedSize);
    }

    void freshEditorShowsAPictureTheScreenHasRoomFor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        // A GTK window as it is picked, and pictures taller and wider than
        // two thirds of the screen; the last has the window moved in to fit.
        QTest::newRow("852 x 699") << QSize(852, 699) << QPoint(534, 193);
        QTest::newRow("1500 x 860") << QSize(1500, 860) << QPoint(40, 30);
        // The region ends at x = 400 + 1500 = 1900 and y = 200 + 860 = 1060. A window opened at
        // its corner would reach further still, by the controls and the frame around the picture.
        QTest::newRow("1500 x 860, region in the bottom right") << QSize(1500, 860) << QPoint(400, 200);
    }
    void freshEditorShowsAPictureTheScreenHasRoomFor()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        const QImage picture = pattern(size);
        regionGrabbed(picture, topLeft);
        SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        // The whole picture on the screen, without scroll bars, the frame inside the screen.
        QCOMPARE(ShownPixels::waitForScene(canvas, picture), QString());
        QVERIFY(canvas->viewport()->width() >= size.width() && canvas->viewport()->height() >= size.height());
        const QRect available = editor->screen()->availableGeometry();
        // The frame is tested rather than the client area, as a title bar or border off the screen
        // would count as not fitting. Retried because frameGeometry() is right only once the
        // window manager has added its frame.
        QTRY_VERIFY2(available.contains(editor->frameGeometry()),
                     qPrintable(QStringLiteral("frame %1,%2 %3 x %4")
                                    .arg(editor->frameGeometry().x())
                                    .arg(editor->frameGeometry().y())
                                    .arg(editor->frameGeometry().width())
                                    .arg(editor->frameGeometry().height())));
    }

    void closedEditorIsMadeAnew()
    {
        regionGrabbed(pattern(QSize(200, 120)), QPoint(230, 170));
        QPointer<SnapshotPreview> editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        answerer->expectButton(QStringLiteral("Discard"));
        QVERIFY(editor->close());
        QTRY_VERIFY(!editor);

        // Another corner than the first region's, so a window that reopened at the old position
        // would fail below.
        regionGrabbed(pattern(QSize(100, 100)), QPoint(40, 50));
        QVERIFY(ShownWindows::first<SnapshotPreview>());
        QTRY_VERIFY(ShownWindows::first<SnapshotPreview>()->pos() == QPoint(40, 50)
                    || ShownWindows::first<SnapshotPreview>()->geometry().topLeft() == QPoint(40, 50));
    }

    void nullPictureChangesNothing()
    {
        regionGrabbed(QImage(), QPoint(10, 10));
        // Gives an editor opened by mistake time to appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!ShownWindows::first<SnapshotPreview>());
    }

    void openEntryLoadsImageFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("name");
        const QByteArray png = encoded(pattern(QSize(210, 130)), "png");
        const QByteArray jpeg = encoded(pattern(QSize(210, 130)), "jpeg");
        QTest::newRow("png opens in the editor") << png << QString() << QString();
        QTest::newRow("jpeg opens in the editor") << jpeg << QString() << QString();
        QTest::newRow("text file") << QByteArray("no picture here") << QStringLiteral("is not a valid image file") << QString();
        QTest::newRow("truncated png") << png.left(png.size() / 2) << QStringLiteral("is not a valid image file") << QString();
        // Expects another reason than the truncated PNG does: a JPEG cut to two thirds is reported
        // as damaged, a PNG cut to half as not valid at all.
        QTest::newRow("truncated jpeg") << jpeg.left(jpeg.size() * 2 / 3) << QStringLiteral("is damaged or incomplete") << QString();
        // 100000 x 100000 is 10,000,000,000 pixels, about 40 GB at four bytes each, so it has to
        // be refused by its declared size and not after an attempt to decode it.
        QTest::newRow("png declaring 100000 x 100000 pixels") << pngDeclaring(100000, 100000) << QStringLiteral("is too large to be opened") << QString();
        // Names that look like markup are shown as they are.
        QTest::newRow("name with tags") << QByteArray("no picture") << QStringLiteral("is not a valid image file") << QStringLiteral("<h1>draft <u>2.png");
        QTest::newRow("name with a less-than sign") << QByteArray("no picture") << QStringLiteral("is not a valid image file")
                                                    << QStringLiteral("notes<today.png");
        // The file name really contains the five characters "&amp;". Put into the box unescaped,
        // they would be shown as a single "&" and name another file.
        QTest::newRow("name with an ampersand, too large")
            << pngDeclaring(100000, 100000) << QStringLiteral("is too large to be opened") << QStringLiteral("a&amp;b.png");
    }
    void openEntryLoadsImageFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QFETCH(QString, name);
        // A row without a name gets one from its tag, with hyphens for blanks: "text file" becomes
        // picture-text-file.png. The JPEG rows get the .png suffix too, so the contents have to
        // decide how the file is read.
        const QString path = dir.filePath(
            !name.isEmpty() ? name
                            : QStringLiteral("picture-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(writeFile(path, contents));

        QString startFolder;
        // The locals are captured by reference, which holds because the handler runs inside
        // slotOpenImageFileBrowser() below, before this function returns.
        answerer->expect([&](QWidget *dialog) {
            auto fileDialog = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(fileDialog);
            // Read before the path is typed, so it is the folder the dialog opened with.
            startFolder = fileDialog->directory().absolutePath();
            // Typed into the name line, as a user may.
            auto nameLine = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameLine);
            nameLine->setText(path);
            // Queued so that the handler has returned before the dialog closes, and called by name
            // because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(fileDialog, "accept", Qt::QueuedConnection);
        });
        if (!error.isEmpty()) {
            // Added after the file dialog's expectation because the message box comes after that
            // dialog is accepted.
            answerer->expectButton(QStringLiteral("OK"));
        }
        app->slotOpenImageFileBrowser();
        QVERIFY(answerer->allAnswered());
        QCOMPARE(startFolder, QDir::homePath());

        if (error.isEmpty()) {
            SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>();
            QVERIFY(editor);
            const QImage shown = editor->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), QSize(210, 130));
            // Compared with the file as Qt decodes it and not with the pattern, since JPEG
            // compression changes pixels.
            QCOMPARE(shown, QImage(path).convertToFormat(QImage::Format_RGB32));
        } else {
            QVERIFY(!ShownWindows::first<SnapshotPreview>());
            const QString box = answerer->seen.last();
            // The markup must hold the escaped path: a name starting with <h1> has to appear as
            // &lt;h1&gt; between the bold tags.
            QVERIFY2(box.contains(QStringLiteral("<b>%1</b>").arg(path.toHtmlEscaped())) && box.contains(error), qPrintable(box));
            // The text the box shows names the file exactly.
            QTextDocument shown;
            // The 3 skips the separator " | ", leaving the box's text to be rendered the way a
            // rich-text label would.
            shown.setHtml(box.mid(box.indexOf(QLatin1String(" | ")) + 3));
            // The blank after the path makes sure that the name ends where it should, with nothing
            // swallowed as a tag or added to it.
            QVERIFY2(shown.toPlainText().startsWith(path + QLatin1Char(' ')), qPrintable(shown.toPlainText()));
        }
    }

    void openEntryRefusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // Nothing ever writes to the pipe: the program must not wait for it.
        QTest::newRow("named pipe") << dir.filePath(QStringLiteral("pipe.png")) << QStringLiteral("it is a named pipe, not a file");
        // Reading /dev/zero never reaches an end, so a program that tried to load it whole would
        // not come back.
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("it is a device, not a file");
    }
    void openEntryRefusesWhatIsNotAFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // The data function only builds the path. The pipe itself is made here, in the device row
        // as well, which has no use for it.
        const NamedPipe pipe(dir.filePath(QStringLiteral("pipe.png")));
        QVERIFY(pipe.isValid());
        answerer->expect([&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        answerer->expectButton(QStringLiteral("OK"));
        app->slotOpenImageFileBrowser();
        QVERIFY(answerer->allAnswered());
        QVERIFY(!ShownWindows::first<SnapshotPreview>());
        QTextDocument shown;
        const QString box = answerer->seen.last();
        shown.setHtml(box.mid(box.indexOf(QLatin1String(" | ")) + 3));
        // The whole text is compared, so additional or different wording fails too.
        QCOMPARE(shown.toPlainText(), QStringLiteral("Could not read %1: %2").arg(path, reason));
    }

    void openedFileGoesToTheOpenEditor()
    {
        regionGrabbed(pattern(QSize(200, 120)), QPoint(230, 170));
        QPointer<SnapshotPreview> editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->geometry().topLeft() == QPoint(230, 170) || editor->pos() == QPoint(230, 170));
        QTest::qWait(200);
        const QPoint placed = editor->geometry().topLeft();

        const QImage picture = pattern(QSize(150, 150)).mirrored(false, true);
        const QString path = dir.filePath(QStringLiteral("second.png"));
        QVERIFY(picture.save(path));
        answerer->expect([&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        // The captured picture is unsaved, so the editor asks before the file takes its place. The
        // question follows the file dialog, hence the order of the two expectations.
        answerer->expectButton(QStringLiteral("Discard"));
        app->slotOpenImageFileBrowser();
        QVERIFY(answerer->allAnswered());
        QVERIFY(answerer->seen.last().startsWith(QStringLiteral("Save image | ")));
        QCOMPARE(ShownWindows::first<SnapshotPreview>(), editor.data());
        QCOMPARE(editor->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), picture);
        QTest::qWait(100);
        QCOMPARE(editor->geometry().topLeft(), placed);
    }

    // An opened file keeps its name, its format where the editor writes it,
    // and its folder: Save offers to replace it, and writes nothing else.
    void openedFileIsSavedUnderItsOwnName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("askFolder");
        // The name line shows the name up to its last dot: trip.2026.png gives trip.2026. savedAs
        // is the file expected on disk and keeps the suffix as it was written, so IMG_0001.JPG
        // does not become .jpg.
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("png, with the default folder elsewhere") << "holiday.png" << QByteArray("png") << false << "holiday"
                                                                << "holiday.png";
        QTest::newRow("a camera's JPG") << "IMG_0001.JPG" << QByteArray("jpeg") << false << "IMG_0001"
                                        << "IMG_0001.JPG";
        QTest::newRow("jpeg suffix") << "scan.jpeg" << QByteArray("jpeg") << false << "scan"
                                     << "scan.jpeg";
        QTest::newRow("dots in its name") << "trip.2026.png" << QByteArray("png") << false << "trip.2026"
                                          << "trip.2026.png";
        QTest::newRow("the folder prompt starts in its folder") << "asked.png" << QByteArray("png") << true << "asked"
                                                                << "asked.png";
        QTest::newRow("a BMP is saved as a PNG beside it") << "old.bmp" << QByteArray("bmp") << false << "old"
                                                           << "old.png";
    }
    void openedFileIsSavedUnderItsOwnName()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(bool, askFolder);
        QFETCH(QString, shownName);
        QFETCH(QString, savedAs);
        // Made anew for each row, so that the listing of the folder below holds this row's files
        // alone.
        QTemporaryDir folders;
        const QString own = folders.filePath(QStringLiteral("own"));
        const QString elsewhere = folders.filePath(QStringLiteral("default"));
        QVERIFY(QDir().mkpath(own) && QDir().mkpath(elsewhere));
        const QString path = own + QLatin1Char('/') + file;
        const QByteArray original = encoded(pattern(QSize(220, 140)), format.constData());
        QVERIFY(writeFile(path, original));
        Settings::self()->setDontAskSaveLocation(!askFolder);
        // The default folder is deliberately not the opened file's own. It must still be empty at
        // the end, which shows that the save followed the file and not this setting.
        Settings::self()->setDefaultSaveLocationUrl(QUrl::fromLocalFile(elsewhere).toString());

        answerer->expect([&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        app->slotOpenImageFileBrowser();
        QVERIFY(answerer->allAnswered());
        SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->text(), shownName);
        // The editor says "jpg" where Qt's name for the format is "jpeg". A BMP falls back to
        // "png".
        QCOMPARE(editor->chosenFormat(), format == "jpeg" ? QStringLiteral("jpg") : QStringLiteral("png"));

        auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("boxBtn")), Qt::LeftButton);
        // The box makes the picture differ from the file, so a save that wrote nothing is noticed
        // at the pixel check below.
        InputDriver::forScene(canvas).drag(QPointF(30, 20), QPointF(150, 100));
        QString startFolder;
        if (askFolder) {
            // Added before the Overwrite expectation: the folder has to be chosen before it is
            // known whether a file of that name exists there.
            answerer->expect([&](QWidget *dialog) {
                auto chooser = qobject_cast<SaveImageDirSelectDialog *>(dialog);
                QVERIFY(chooser);
                QTest::qWait(300);
                startFolder = chooser->fileWidget()->baseUrl().toLocalFile();
                chooser->accept();
            });
        }
        // A question about overwriting is due only when the name stays the same. holiday.png is
        // saved over itself and asks; old.bmp becomes old.png, which does not exist yet, so a
        // question there would be unexpected and fail the row.
        const bool replaces = savedAs == file;
        if (replaces) {
            answerer->expectButton(QStringLiteral("Overwrite"));
        }
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
        QVERIFY(answerer->allAnswered());
        if (askFolder) {
            // Canonical paths are compared so that a symbolic link on the way to the temporary
            // folder does not make equal folders look different.
            QCOMPARE(QDir(startFolder).canonicalPath(), QDir(own).canonicalPath());
        }
        if (replaces) {
            QVERIFY2(answerer->seen.last().contains(QStringLiteral("<b>%1</b>").arg(path)), qPrintable(answerer->seen.last()));
        }

        // One name remains when the file was replaced, while the BMP row keeps both old.bmp and
        // old.png. Hidden files are listed too, so a temporary file left behind would show.
        QStringList expected{file, savedAs};
        expected.removeDuplicates();
        std::sort(expected.begin(), expected.end());
        QCOMPARE(QDir(own).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QVERIFY(QDir(elsewhere).isEmpty());
        const QString saved = own + QLatin1Char('/') + savedAs;
        // The reader checks the contents and not just the suffix, so PNG data written under a .JPG
        // name would be noticed.
        QCOMPARE(QImageReader(saved).format(), format == "jpeg" ? QByteArray("jpeg") : QByteArray("png"));
        // The box is in the file written; a file that was not replaced is as it was.
        const QColor onOutline = QImage(saved).pixelColor(30, 60);
        QVERIFY2(onOutline.red() > 180 && onOutline.green() < 90, qPrintable(onOutline.name()));
        if (!replaces) {
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QVERIFY(kept.readAll() == original);
        }
        // With nothing unsaved, the capture below has to be taken without a question. None is
        // expected, so one that came would fail the case in cleanup().
        QVERIFY(!editor->isImageModified());

        // A capture given to the same editor gets a name of its own again.
        regionGrabbed(pattern(QSize(200, 120)), QPoint(230, 170));
        QVERIFY(editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->text().startsWith(QLatin1String("screen_")));
        QCOMPARE(editor->chosenFormat(), QStringLiteral("png"));
    }

    void cancelledOpenDoesNothing()
    {
        answerer->expect([](QWidget *dialog) {
            qobject_cast<QDialog *>(dialog)->reject();
        });
        app->slotOpenImageFileBrowser();
        QVERIFY(answerer->allAnswered());
        // The file dialog alone was seen: cancelling must not bring up a message of its own.
        QCOMPARE(answerer->seen.size(), 1);
        QVERIFY(!ShownWindows::first<SnapshotPreview>());
    }

    // A user's whole road: capture a region of a known window, draw a box,
    // save into the default folder.
    void captureAnnotateAndSave()
    {
        PatternWindow window;
        QVERIFY(window.showAt(QPoint(300, 200)));
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));

        QVERIFY(QMetaObject::invokeMethod(app, "captureScreen"));
        Grabber *grabber = nullptr;
        // The mouse events below are mapped through the grabber's position, so it has to cover its
        // screen before they are sent.
        QTRY_VERIFY((grabber = ShownWindows::first<Grabber>()) && grabber->geometry() == grabber->screen()->geometry());
        QVERIFY(QTest::qWaitForWindowExposed(grabber));
        QTest::qWait(200);

        QPixmap grabbed;
        QPoint grabbedAt;
        // The one grabber serves later captures too: the connection ends with this block.
        QObject receiver;
        connect(grabber, &Grabber::regionGrabbed, &receiver, [&](const QPixmap &pixmap, const QPoint &topLeft) {
            grabbed = pixmap;
            grabbedAt = topLeft;
        });
        const QPoint from = origin + QPoint(60, 40);
        const QPoint to = origin + QPoint(300, 220);
        sendMouse(grabber, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Six moves of 40 x 30 pixels each, as the drag covers 240 x 180, from 60, 40 to 300, 220
        // in the window.
        for (int i = 1; i <= 6; ++i) {
            sendMouse(grabber, QEvent::MouseMove, from + (to - from) * i / 6, Qt::LeftButton);
        }
        sendMouse(grabber, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QTest::keyClick(grabber, Qt::Key_Return);

        QTRY_VERIFY(!grabbed.isNull());
        // One pixel either way is allowed because the end point may or may not belong to the
        // region: the corners are 240 x 180 apart, but a rectangle that includes both measures 241
        // x 181.
        QVERIFY(qAbs(grabbedAt.x() - from.x()) <= 1 && qAbs(grabbedAt.y() - from.y()) <= 1);
        QVERIFY(qAbs(grabbed.width() - (to.x() - from.x())) <= 1 && qAbs(grabbed.height() - (to.y() - from.y())) <= 1);
        // The frozen pixels of the region, exactly.
        const QImage frozen = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < frozen.height(); ++y) {
            for (int x = 0; x < frozen.width(); ++x) {
                // Starts from where the grabbed region really lies and not from the press point,
                // so the pixel allowed above does not shift the comparison.
                const QPoint inWindow = grabbedAt + QPoint(x, y) - origin;
                QCOMPARE(frozen.pixel(x, y), patternAt(inWindow.x(), inWindow.y()));
            }
        }

        SnapshotPreview *editor = nullptr;
        QTRY_VERIFY((editor = ShownWindows::first<SnapshotPreview>()));
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32), frozen);

        auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("boxBtn")), Qt::LeftButton);
        const QRect box(40, 30, 120, 90);
        // The end is computed because QRect::right() is left + width - 1, here 159. The drag has
        // to end at 40 + 120 = 160 and 30 + 90 = 120 to give the box its full size.
        InputDriver::forScene(canvas).drag(box.topLeft(), QPointF(box.left() + box.width(), box.top() + box.height()));

        // Set before the click on Save, which otherwise might ask for a folder or use another one.
        Settings::self()->setDontAskSaveLocation(true);
        Settings::self()->setDefaultSaveLocationUrl(QUrl::fromLocalFile(dir.path()).toString());
        // Typed without a suffix; the format chosen in the editor adds it, giving capture.png.
        editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("capture"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);

        const QString path = dir.filePath(QStringLiteral("capture.png"));
        // Checked without a retry, so the file has to be written by the time the click returns.
        QVERIFY(QFile::exists(path));
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), frozen.size());
        // The frozen pixels away from the box and its shadow, red on its outline.
        const QRect untouchedOutside = box.adjusted(-24, -24, 24, 24);
        // The band between the two rectangles is left out of the comparison. With the box at 40,
        // 30 and 120 x 90 in size, the outer one starts at 16, 6 and measures 168 x 138, the inner
        // one starts at 64, 54 and measures 72 x 42.
        const QRect untouchedInside = box.adjusted(24, 24, -24, -24);
        for (int y = 0; y < saved.height(); ++y) {
            for (int x = 0; x < saved.width(); ++x) {
                if (!untouchedOutside.contains(x, y) || untouchedInside.contains(x, y)) {
                    QCOMPARE(saved.pixel(x, y), frozen.pixel(x, y));
                }
            }
        }
        // The middle of the left edge and of the top edge, 40, 74 and 99, 30. The limits are
        // narrower than for an opened JPEG, as PNG keeps colours exactly.
        for (const QPoint &onOutline : {QPoint(box.left(), box.center().y()), QPoint(box.center().x(), box.top())}) {
            const QColor color = saved.pixelColor(onOutline);
            QVERIFY2(color.red() > 200 && color.green() < 60 && color.blue() < 60, qPrintable(color.name()));
        }
        // The saved picture must close without a question, since no answer is expected for one.
        QVERIFY(!editor->isImageModified());
        QVERIFY(editor->close());
    }

private:
    // The application lives in the same thread, so the slot runs before invokeMethod() returns.
    // Dialogs it raises have been dealt with by then, and callers can check the answerer right
    // away.
    void regionGrabbed(const QImage &image, const QPoint &topLeft)
    {
        QVERIFY(QMetaObject::invokeMethod(app, "slotRegionGrabbed", Q_ARG(QPixmap, QPixmap::fromImage(image)), Q_ARG(QPoint, topLeft)));
    }

    /// The value of an X property of the window, as xprop prints it.
    QString windowProperty(QWidget *window, const char *name)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(name)});
        // Also ends up here when xprop cannot be started; the empty result then differs from any
        // quoted title.
        if (!xprop.waitForFinished(5000)) {
            return QString();
        }
        const QString output = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        // Keeps what follows the equals sign: WM_NAME(STRING) = "Vistrel - Editor" gives the
        // quoted title.
        return output.mid(output.indexOf(QLatin1String(" = ")) + 3);
    }

    // Sends one left-button event at a screen position. buttons holds what is down after the
    // event, so a release passes none, while the button that caused the event is worked out from
    // the type: a move has none.
    void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
    {
        const QPoint local = widget->mapFromGlobal(global);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // Not owned; the cases only call into it.
    VistrelApplication *app;
    // Files stay here from one case to the next, so different cases must use different names.
    QTemporaryDir dir;
    // Set between init() and cleanup() only, and null otherwise.
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

int main(int argc, char **argv)
{
    // A name of its own on the bus, apart from a running Vistrel.
    return runInApplication<EditorApplicationTest>(argc, argv, [] {
        return KAboutData(QStringLiteral("vistreleditortest"), QStringLiteral("Vistrel editor test"), QStringLiteral("0"));
    });
}

#include "editorapplicationtest.moc"
