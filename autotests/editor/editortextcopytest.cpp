// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Copy Text in the editor, clicked and keyed through the window system: the
// text of the picture, or of the selected box, without the annotations, in a
// dialog where a correction typed is what Copy puts on the X server's
// clipboard; the messages without text and without language data; the
// progress of a long recognition and its Cancel.

#include "snapshotpreview.h"

#include "clipboardreader.h"
#include "inputdriver.h"
#include "modaldialoganswerer.h"
#include "recognizedtextdialog.h"
#include "sessioninput.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "testsettings.h"
#include "textpicture.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace TextPicture;

namespace
{
// Each test goes through showEditor, which puts a picture into a new SnapshotPreview and returns
// once its window is active. Annotations are set up with events sent straight to the widgets,
// while the copying itself goes through the shared SessionInput at global screen positions.
// Results come back asynchronously, so the tests poll for dialogs, focus and text before each next
// step. A fresh ModalDialogAnswerer per data row records the message boxes, and cleanup checks it
// before deleting the editor.
const QString firstParagraph = QStringLiteral(
    "The quick brown fox jumps over the lazy dog.\n"
    "Pack my box with five dozen liquor jugs.");
const QString secondParagraph = QStringLiteral("Save the changes to the document before closing?");
const QString prose = firstParagraph + QStringLiteral("\n\n") + secondParagraph;
// Must hold the text annotation, which starts 20 pixels below the prose and is 60 high: it ends at
// 80 of the 120.
constexpr int roomBelow = 120;

// The prose with room below it for annotations.
QImage prosePicture()
{
    const QImage text = render(prose, light(QStringLiteral("DejaVu Sans"), 13));
    QImage picture(text.width(), text.height() + roomBelow, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the strip below the text must be filled.
    picture.fill(QColor(239, 240, 241));
    QPainter painter(&picture);
    painter.drawImage(0, 0, text);
    return picture;
}

// Where the second paragraph lies in the picture: the fourth line of text,
// below a margin of a line.
QRectF secondParagraphArea()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const int line = QFontMetrics(font).lineSpacing();
    // The first line of margin and the three lines above (two of text, one blank) give the top,
    // and 5 pixels are added above and below. With a line spacing of 15 the area runs from 55 to
    // 80 around text at 60 to 75. It must change with the prose, the font or its size.
    return QRectF(4, line + 3 * line - 5, 420, line + 10);
}

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

enum class Trigger { Button, Keys };
}
// QFETCH and addColumn need the type known to QMetaType, and the macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(Trigger)

class EditorTextCopyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the settings are reset, so that paths looked up through QStandardPaths are
        // already the test ones.
        QStandardPaths::setTestModeEnabled(true);
        TestSettings::reset();
        input = SessionInput::create();
        QVERIFY(input && input->isValid());
    }

    void init()
    {
        answerer = std::make_unique<ModalDialogAnswerer>();
    }

    // Runs after every data row. The environment is restored first because a failing QVERIFY
    // returns at once, and the next row would otherwise run without language data.
    void cleanup()
    {
        qunsetenv("TESSDATA_PREFIX");
        QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
        QVERIFY(answerer->allAnswered());
        answerer.reset();
        // The editor may be null here, when a test failed before making it; deleting null does
        // nothing.
        delete preview.data();
    }

    void correctedTextIsCopied_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<bool>("boxSelected");
        QTest::addColumn<QString>("expected");
        QTest::newRow("button, the whole picture") << Trigger::Button << false << prose;
        QTest::newRow("keys, the whole picture") << Trigger::Keys << false << prose;
        QTest::newRow("button, the selected box") << Trigger::Button << true << secondParagraph;
        QTest::newRow("keys, the selected box") << Trigger::Keys << true << secondParagraph;
    }
    void correctedTextIsCopied()
    {
        QFETCH(Trigger, trigger);
        QFETCH(bool, boxSelected);
        QFETCH(QString, expected);
        QVERIFY(showEditor(prosePicture()));
        // Annotations on the text and below it: none of them is read.
        const int below = prosePicture().height() - roomBelow + 20;
        // Typing has to follow this drag directly, while the new text box can still take the keys.
        draw(QStringLiteral("textBtn"), QPointF(20, below), QPointF(300, below + 60));
        QTest::keyClicks(canvas(), QStringLiteral("Annotation words here"));
        draw(QStringLiteral("arrowBtn"), QPointF(10, 10), QPointF(200, 60));
        draw(QStringLiteral("boxBtn"), secondParagraphArea().topLeft(), secondParagraphArea().bottomRight());
        if (boxSelected) {
            // Clicks the middle of the box's left edge, on its outline.
            InputDriver::forScene(canvas()).click(QPointF(secondParagraphArea().left(), secondParagraphArea().center().y()));
            QCOMPARE(canvas()->scene()->selectedItems().size(), 1);
        } else {
            // The whole picture is read only with nothing selected, whatever drawing the last box
            // left selected.
            canvas()->scene()->clearSelection();
        }

        if (trigger == Trigger::Button) {
            input->click(centreOf(preview->findChild<QPushButton *>(QStringLiteral("copyTextBtn"))));
        } else {
            input->key(QStringLiteral("ctrl+shift+t"));
        }
        RecognizedTextDialog *dialog = nullptr;
        // Recognition runs between the trigger and the dialog, hence the limit of a minute.
        QVERIFY(QTest::qWaitFor(
            [&dialog] {
                dialog = ShownWindows::first<RecognizedTextDialog>();
                return dialog;
            },
            60000));
        auto edit = dialog->findChild<QPlainTextEdit *>(QStringLiteral("recognizedTextEdit"));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(normalised(edit->toPlainText()), normalised(expected));

        // A correction typed at the end, then Copy.
        // Clicked again while the window manager may still be placing the dialog.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!edit->hasFocus()) {
                    input->click(centreOf(edit));
                }
                return edit->hasFocus();
            },
            10000));
        input->key(QStringLiteral("ctrl+End"));
        // Keys arrive through the X server some time after they are sent; typing before the cursor
        // is at the end could put the correction elsewhere.
        QTRY_VERIFY(edit->textCursor().atEnd());
        for (const char *key : {"space", "o", "k"}) {
            input->key(QString::fromLatin1(key));
        }
        QTRY_VERIFY(edit->toPlainText().endsWith(QLatin1String(" ok")));
        input->click(centreOf(dialog->findChild<QPushButton *>(QStringLiteral("copyRecognizedTextButton"))));
        // The clipboard is read only once the dialog has gone, which shows that the click on Copy
        // was handled.
        QTRY_VERIFY(!ShownWindows::first<RecognizedTextDialog>());
        QCOMPARE(normalised(ClipboardReader::text()), normalised(expected) + QStringLiteral(" ok"));
    }

    void withoutTextOrDataTheUserIsTold_data()
    {
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << true << false << "Copy Text | No text found";
        QTest::newRow("no language data") << false << true
                                          << "Copy Text | Text recognition needs the language data of Tesseract: install the package tesseract-ocr-eng.";
    }
    void withoutTextOrDataTheUserIsTold()
    {
        QFETCH(bool, data);
        QFETCH(bool, text);
        QFETCH(QString, message);
        QTemporaryDir empty;
        if (!data) {
            // An empty directory leaves Tesseract no language data to find. It must be set before
            // the editor is asked to copy, and the directory lives until the test function
            // returns.
            qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        }
        QImage plain(400, 200, QImage::Format_RGB32);
        plain.fill(QColor(239, 240, 241));
        // The row without language data still shows prose, so a missing text cannot be the cause
        // of its message.
        QVERIFY(showEditor(text ? prosePicture() : plain));
        // Announced before the click, since a box nobody expects would make cleanup fail.
        answerer->expectButton(QStringLiteral("OK"));
        input->click(centreOf(preview->findChild<QPushButton *>(QStringLiteral("copyTextBtn"))));
        QTRY_VERIFY_WITH_TIMEOUT(answerer->allAnswered(), 60000);
        QCOMPARE(answerer->seen, QStringList{message});
        QVERIFY(!ShownWindows::first<RecognizedTextDialog>());
    }

    // A whole screen of text takes longer than half a second on any machine.
    void longRecognitionShowsProgressAndCancels()
    {
        QStringList lines;
        for (int i = 0; i < 130; ++i) {
            lines.append(prose.section(QLatin1Char('\n'), i % 4, i % 4) + QStringLiteral(" ") + secondParagraph + QStringLiteral(" ")
                         + firstParagraph.section(QLatin1Char('\n'), 0, 0));
        }
        QVERIFY(showEditor(render(lines.join(QLatin1Char('\n')), light(QStringLiteral("DejaVu Sans"), 13))));
        // Without this the answerer could deal with the progress dialog before the test clicks its
        // Cancel.
        answerer->leaveAlone(QStringLiteral("textRecognitionProgress"));
        input->click(centreOf(preview->findChild<QPushButton *>(QStringLiteral("copyTextBtn"))));
        QProgressDialog *progress = nullptr;
        QVERIFY(QTest::qWaitFor(
            [this, &progress] {
                progress = preview->findChild<QProgressDialog *>(QStringLiteral("textRecognitionProgress"));
                // The dialog can exist before it shows itself, so finding it is not enough.
                return progress && progress->isVisible();
            },
            30000));
        QCOMPARE(progress->labelText(), QStringLiteral("Recognizing text…"));
        QVERIFY(QTest::qWaitForWindowExposed(progress));
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        input->click(centreOf(cancel));
        // Waits for the dialog to be deleted, not just hidden, as findChild also finds hidden
        // ones.
        QTRY_VERIFY_WITH_TIMEOUT(!preview->findChild<QProgressDialog *>(QStringLiteral("textRecognitionProgress")), 30000);
        // No text comes after the cancel.
        QTest::qWait(500);
        QVERIFY(!ShownWindows::first<RecognizedTextDialog>());
    }

private:
    // False means the window was not exposed or did not become active, and without the active
    // window the keys would go elsewhere. The editor has no parent; cleanup deletes it.
    bool showEditor(const QImage &picture)
    {
        preview = new SnapshotPreview(QPixmap::fromImage(picture));
        preview->move(40, 40);
        preview->show();
        if (!QTest::qWaitForWindowExposed(preview)) {
            return false;
        }
        preview->activateWindow();
        return QTest::qWaitForWindowActive(preview);
    }

    SnapshotCanvas *canvas() const
    {
        return preview->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    }

    // Takes the points in the picture's coordinates. The tool is chosen anew for every drawing.
    void draw(const QString &tool, const QPointF &from, const QPointF &to)
    {
        QTest::mouseClick(preview->findChild<QPushButton *>(tool), Qt::LeftButton);
        InputDriver::forScene(canvas()).drag(from, to);
    }

    QPointer<SnapshotPreview> preview;
    std::unique_ptr<ModalDialogAnswerer> answerer;
    std::unique_ptr<SessionInput> input;
};

QTEST_MAIN(EditorTextCopyTest)

#include "editortextcopytest.moc"
