// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Ctrl+T in the overlay, pressed through the window system with a choice
// made: the text of a window showing known text goes onto the X server's
// clipboard, as another program reads it, and the notification tells its
// first line, or that there was none, or which package is missing; the
// overlay's instructions, read off the screen, name the key.

#include "applicationtestmain.h"
#include "clipboardreader.h"
#include "grabber.h"
#include "grabbertestutil.h"
#include "notificationlog.h"
#include "recognitionlanguages.h"
#include "sessioninput.h"
#include "shownwindows.h"
#include "textpicture.h"
#include "textrecognizer.h"
#include "trayicon.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TextPicture;

namespace
{
// Drives the running application with input from the window system and checks what comes out in
// the notification log and on the clipboard. A text test goes one way: showText puts a picture on
// the screen, startOverlay begins a capture, a drag or click makes the choice, and Ctrl+T starts
// the copy. The window has to be up before the overlay, which shows a frozen desktop. The input
// object lasts for the whole run, while the shown window and the changed environment last for one
// test, and cleanup ends them.
const QString prose = QStringLiteral(
    "The quick brown fox jumps over the lazy dog.\n"
    "Pack my box with five dozen liquor jugs.\n"
    "\n"
    "Save the changes to the document before closing?");

const QString terminal = QStringLiteral(
    "$ ls -la /var/log\n"
    "total 1284\n"
    "$ grep -c error syslog\n"
    "42");

// The text must belong to another process, so that a copy by the application has to take the
// clipboard over. xclip leaves a background process serving the selection, so the process started
// here can finish while the text stays available.
void setClipboardFromAnotherProgram(const QString &text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    xclip.write(text.toUtf8());
    // xclip reads its input to the end; with the channel left open it would go on reading until
    // the wait below ran out.
    xclip.closeWriteChannel();
    xclip.waitForFinished(10000);
}

enum class Choice { Rectangle, Window };
}
// Lets a Choice travel in a QVariant, as a test data column needs. The macro specialises a Qt
// template and so stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Choice)

class OverlayTextCopyTest : public QObject
{
    Q_OBJECT

public:
    explicit OverlayTextCopyTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase()
    {
        input = SessionInput::create();
        QVERIFY(input && input->isValid());
    }

    // Runs after each data row, also after a failed one, so a check that returns early leaves no
    // overlay, window or variable to the next.
    void cleanup()
    {
        qunsetenv("TESSDATA_PREFIX");
        if (Grabber *grabber = ShownWindows::first<Grabber>()) {
            input->key(QStringLiteral("Escape"));
            QTRY_VERIFY(!grabber->isVisible());
        }
        shown.reset();
    }

    void instructionsNameTheKeys_data()
    {
        // The engine reads the small "l" of the overlay's font as "l", "i" or "1",
        // may miss a capital, and puts a stray mark here and there between words.
        QTest::addColumn<QString>("named");
        QTest::newRow("Enter edits") << QStringLiteral("Press Enter key.{0,3} to edit it");
        // The plus is escaped to stand for itself, and the class takes the three readings of the
        // small "l". Spaces are widened later, in the test.
        QTest::newRow("Ctrl+C copies the picture") << QStringLiteral("Ctr[l1i]\\+C to copy it");
        QTest::newRow("Ctrl+S saves") << QStringLiteral("Ctr[l1i]\\+S to save it");
        QTest::newRow("Ctrl+P pins") << QStringLiteral("Ctr[l1i]\\+P to pin it");
        QTest::newRow("Ctrl+T copies the text") << QStringLiteral("Ctr[l1i]\\+T to copy the text in it");
        QTest::newRow("Ctrl+C copies the magnifier's colour") << QStringLiteral("Shift for the magnifier, Ctr[l1i]\\+C then copies its co[l1i]our");
        QTest::newRow("Esc leaves") << QStringLiteral("Press Esc key to exit");
    }
    // Reads the box with no choice made, using a recognizer of the test's own rather than the one
    // behind Ctrl+T.
    void instructionsNameTheKeys()
    {
        QFETCH(QString, named);
        Grabber *grabber = startOverlay();
        QVERIFY(grabber);
        // The instructions box at the top left, as the screen shows it.
        const QImage screen = GrabberTestUtil::desktopNow();
        TextRecognizer recognizer(RecognitionLanguages::dataFolder(), {QStringLiteral("eng")});
        const std::atomic_bool cancelled{false};
        const QString read = recognizer.recognise(screen.copy(0, 0, 700, 110), cancelled).text();
        // Each space becomes "\W+", so "Press Esc" turns into "Press\W+Esc" and also matches
        // "press . Esc". Ignoring case covers the lost capitals.
        const QRegularExpression words(named.replace(QLatin1Char(' '), QLatin1String("\\W+")), QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(normalised(read).contains(words), qPrintable(read));
    }

    void textOfTheChoiceIsCopied_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Style>("style");
        QTest::addColumn<Choice>("choice");
        QTest::newRow("rectangle over dark text on light") << prose << light(QStringLiteral("DejaVu Sans"), 13) << Choice::Rectangle;
        QTest::newRow("rectangle over a terminal") << terminal << dark(QStringLiteral("DejaVu Sans Mono"), 15) << Choice::Rectangle;
        QTest::newRow("window clicked") << prose << light(QStringLiteral("Liberation Sans"), 16) << Choice::Window;
    }
    // The clipboard starts as "before", so a copy that never happened shows up as a difference at
    // the end.
    void textOfTheChoiceIsCopied()
    {
        QFETCH(QString, text);
        QFETCH(Style, style);
        QFETCH(Choice, choice);
        const QRect area = showText(render(text, style));
        QVERIFY(!area.isEmpty());
        setClipboardFromAnotherProgram(QStringLiteral("before"));
        QVERIFY(startOverlay());
        if (choice == Choice::Rectangle) {
            // bottomRight() is the last pixel inside the rectangle: 300 pixels from x 200 end at
            // 499.
            input->drag(area.topLeft(), area.bottomRight());
        } else {
            input->click(area.center());
        }
        // Made before the key press, so that it exists by the time the notification is sent.
        NotificationLog notifications;
        input->key(QStringLiteral("ctrl+t"));
        const QJsonObject told = notifications.waitFor(QStringLiteral("textcopied"), 60000);
        QVERIFY2(!told.isEmpty(), NotificationLog::contents().constData());
        // section() keeps the text up to the first line break: "$ ls -la /var/log" for the
        // terminal. Neither sample's first line has a character that escaping changes.
        QCOMPARE(told.value(QStringLiteral("body")).toString(), QStringLiteral("Text copied: ") + text.section(QLatin1Char('\n'), 0, 0).toHtmlEscaped());
        QVERIFY(!ShownWindows::first<Grabber>());
        QCOMPARE(normalised(ClipboardReader::text()), normalised(text));
    }

    void noTextFoundLeavesTheClipboard()
    {
        QImage plain(300, 160, QImage::Format_RGB32);
        plain.fill(QColor(239, 240, 241));
        const QRect area = showText(plain);
        setClipboardFromAnotherProgram(QStringLiteral("kept"));
        QVERIFY(startOverlay());
        // Ten pixels in from each side keep the window's edge out of the choice: a picture at
        // (200, 160) is dragged from (210, 170) to (489, 309).
        input->drag(area.topLeft() + QPoint(10, 10), area.bottomRight() - QPoint(10, 10));
        NotificationLog notifications;
        input->key(QStringLiteral("ctrl+t"));
        const QJsonObject told = notifications.waitFor(QStringLiteral("notextfound"), 60000);
        QVERIFY2(!told.isEmpty(), NotificationLog::contents().constData());
        QCOMPARE(told.value(QStringLiteral("body")).toString(), QStringLiteral("No text found"));
        QCOMPARE(ClipboardReader::text(), QStringLiteral("kept"));
    }

    void withoutLanguageDataThePackageIsNamed()
    {
        const QRect area = showText(render(prose, light(QStringLiteral("DejaVu Sans"), 13)));
        QTemporaryDir empty;
        // The application runs in this process, so the variable reaches it. The folder has to
        // outlive the recognition, as it is deleted when the test returns.
        qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        setClipboardFromAnotherProgram(QStringLiteral("kept"));
        QVERIFY(startOverlay());
        input->drag(area.topLeft(), area.bottomRight());
        NotificationLog notifications;
        input->key(QStringLiteral("ctrl+t"));
        const QJsonObject told = notifications.waitFor(QStringLiteral("textrecognitionfailed"));
        QVERIFY2(!told.isEmpty(), NotificationLog::contents().constData());
        QCOMPARE(told.value(QStringLiteral("body")).toString(),
                 QStringLiteral("Text recognition needs the language data of Tesseract: install the package tesseract-ocr-eng."));
        QVERIFY(!ShownWindows::first<Grabber>());
        QCOMPARE(ClipboardReader::text(), QStringLiteral("kept"));
    }

    // Neither Ctrl+T nor a plain T may ask for text before there is a choice.
    void ctrlTWithNothingChosenKeepsTheOverlay()
    {
        Grabber *grabber = startOverlay();
        QVERIFY(grabber);
        QSignalSpy requested(grabber, &Grabber::textRequested);
        input->key(QStringLiteral("ctrl+t"));
        input->key(QStringLiteral("t"));
        // The keys arrive through the event loop, so a count taken at once would be 0 whatever the
        // overlay did.
        QTest::qWait(200);
        QCOMPARE(requested.count(), 0);
        QVERIFY(grabber->isVisible());
    }

private:
    // A window showing @p picture; the screen rectangle of the picture.
    QRect showText(const QImage &picture)
    {
        shown = std::make_unique<QLabel>();
        shown->setWindowTitle(QStringLiteral("text"));
        shown->setPixmap(QPixmap::fromImage(picture));
        shown->setContentsMargins(0, 0, 0, 0);
        shown->setFixedSize(picture.size());
        shown->move(200, 160);
        shown->show();
        if (!QTest::qWaitForWindowExposed(shown.get())) {
            // An empty rectangle tells the caller that the window never came up.
            return QRect();
        }
        // Exposed does not yet mean painted on the screen, and the capture takes what the screen
        // holds.
        QTest::qWait(300);
        // Asked from the widget, since a window manager may place it elsewhere than move() said.
        return QRect(shown->mapToGlobal(QPoint(0, 0)), picture.size());
    }

    // Waits for the keyboard grab as well as for the window, since keys sent earlier could go
    // elsewhere. Gives null after ten seconds without both.
    Grabber *startOverlay()
    {
        QMetaObject::invokeMethod(app, "captureScreen");
        Grabber *grabber = nullptr;
        const bool up = QTest::qWaitFor(
            [&grabber] {
                grabber = ShownWindows::first<Grabber>();
                return grabber && QWidget::keyboardGrabber() == grabber;
            },
            10000);
        // The first paint shows the frozen desktop.
        QTest::qWait(200);
        // The pointer may be set although the grab never came, so the result of the wait decides.
        return up ? grabber : nullptr;
    }

    VistrelApplication *app;
    std::unique_ptr<SessionInput> input;
    std::unique_ptr<QLabel> shown;
};

int main(int argc, char **argv)
{
    return runInApplication<OverlayTextCopyTest>(argc, argv);
}

#include "overlaytextcopytest.moc"
