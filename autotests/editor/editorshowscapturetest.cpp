// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// What the editor shows on the screen after a capture made with real input
// over windows of other programs and the bare desktop, and after opening a
// file: read back from the X server, pixel for pixel. Among the other programs
// are a GTK window that draws its own title bar and shadow and an xterm
// that the window manager decorates.

#include "vistrelapplication.h"

#include "applicationtestmain.h"
#include "grabber.h"
#include "modaldialoganswerer.h"
#include "picturecompare.h"
#include "plainxconnection.h"
#include "realinput.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "testwindow.h"
#include "xdotool.h"

#include <KAboutData>
#include <KLocalizedString>

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
constexpr quint32 clientColor = 0xc03070;
constexpr quint32 rootColor = 0x3a6ea5;

}

class EditorShowsCaptureTest : public QObject
{
    Q_OBJECT

public:
    explicit EditorShowsCaptureTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rectangleOverOtherProgramsIsShownAsCaptured();
    void pickedWindowOfAnotherProgramIsShownAsCaptured();
    void captureWhileTheEditorShowsOneLeavesItsPicture();
    void leftCaptureShowsNothingAndTheNextShowsItsPicture();
    void openedFileIsShownAsItIsSaved_data();
    void openedFileIsShownAsItIsSaved();
    void pickedDecoratedWindowIsSavedAsShown_data();
    void pickedDecoratedWindowIsSavedAsShown();

private:
    // Starts a program of another toolkit and waits for its window; 0 when it does not come.
    xcb_window_t startProgram(QProcess *process, const QString &program, const QStringList &arguments);
    // What the user sees of a window: with or without the decorations of the
    // window manager, never the shadow the window draws itself.
    QRect visibleRect(xcb_window_t window, bool withFrame);
    // Waits until nothing changes any more in rect on the screen.
    void waitUntilStill(const QRect &rect);

    // Starts a capture and waits until the overlay is up.
    Grabber *startCapture();
    // Confirms the capture with Return and waits for the picture.
    QPixmap confirm(Grabber *grabber, QPoint *topLeft);
    // The editor's picture as the screen shows it once the editor is up.
    QImage shownPicture(const QImage &expected, QString *difference);

    VistrelApplication *app;
    PlainXConnection x;
    xcb_window_t client = 0;
    QRect clientArea;
    PlainXConnection server;
    QProcess gtkProgram;
    QProcess xterm;
    xcb_window_t gtkWindow = 0;
    xcb_window_t xtermWindow = 0;
    std::unique_ptr<TestWindow> focusHolder;
    QTemporaryDir dir;
    std::unique_ptr<ModalDialogAnswerer> answerer;
};

void EditorShowsCaptureTest::initTestCase()
{
    QVERIFY(x.isValid());
    QVERIFY(dir.isValid());
    x.setRootBackground(rootColor);
    client = x.createWindow(QRect(200, 150, 400, 300), clientColor, "plain X client");
    QVERIFY(client);
    clientArea = x.clientArea(client);
    QTRY_COMPARE(x.read(clientArea.adjusted(10, 10, -10, -10)).pixel(0, 0), clientColor | 0xff000000);

    // Still pictures: no animation, no blinking cursor.
    const QString gtkSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/gtk-3.0");
    QVERIFY(QDir().mkpath(gtkSettings));
    QFile settings(gtkSettings + QStringLiteral("/settings.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ngtk-enable-animations=false\ngtk-cursor-blink=false\n");
    settings.close();
    QVERIFY(server.isValid());
    QProcessEnvironment gtkEnvironment = QProcessEnvironment::systemEnvironment();
    gtkEnvironment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
    gtkEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(gtkSettings).path());
    gtkProgram.setProcessEnvironment(gtkEnvironment);
    gtkWindow = startProgram(&gtkProgram, QStringLiteral("gtk3-demo"), {});
    QVERIFY(gtkWindow);
    // Apart from the plain client, the xterm in the bottom left corner and the
    // window holding the focus, shadows included.
    RealInput::xdotool(QStringLiteral("windowmove %1 1000 160").arg(gtkWindow));
    QTRY_VERIFY(server.windowRect(gtkWindow, false).left() >= 950);
    waitUntilStill(server.windowRect(gtkWindow, false));
    xtermWindow = startProgram(&xterm,
                               QStringLiteral("xterm"),
                               {QStringLiteral("-geometry"), QStringLiteral("60x16+40-40"), QStringLiteral("-e"), QStringLiteral("cat")});
    QVERIFY(xtermWindow);
    // Neither program has the focus, so that nothing they draw changes while the overlay takes the input.
    focusHolder = std::make_unique<TestWindow>(Qt::darkGray, QRect(650, 900, 200, 100), QStringLiteral("focus"));
    QVERIFY(focusHolder->showManaged());
    for (xcb_window_t window : {gtkWindow, xtermWindow}) {
        const QRect rect = visibleRect(window, true);
        QVERIFY2(!rect.intersects(focusHolder->frameRect().adjusted(-80, -80, 80, 80)), qPrintable(QStringLiteral("window %1").arg(window)));
        QVERIFY(!rect.intersects(x.frameArea(client).adjusted(-80, -80, 80, 80)));
    }
    QVERIFY(!visibleRect(gtkWindow, true).intersects(visibleRect(xtermWindow, true).adjusted(-80, -80, 80, 80)));
}

void EditorShowsCaptureTest::cleanupTestCase()
{
    for (QProcess *process : {&gtkProgram, &xterm}) {
        process->kill();
        process->waitForFinished();
    }
    x.destroyWindow(client);
    x.setRootBackground(0);
}

xcb_window_t EditorShowsCaptureTest::startProgram(QProcess *process, const QString &program, const QStringList &arguments)
{
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        return 0;
    }
    xcb_window_t window = 0;
    if (!QTest::qWaitFor(
            [&] {
                window = server.clientOf(process->processId());
                return window && server.windowRect(window, false).isValid();
            },
            20000)) {
        return 0;
    }
    waitUntilStill(server.windowRect(window, true));
    return window;
}

QRect EditorShowsCaptureTest::visibleRect(xcb_window_t window, bool withFrame)
{
    const QVector<quint32> shadow = server.property(window, "_GTK_FRAME_EXTENTS");
    const QRect rect = server.windowRect(window, withFrame);
    if (shadow.size() != 4) {
        return rect;
    }
    // Left, right, top, bottom.
    return rect.adjusted(int(shadow[0]), int(shadow[2]), -int(shadow[1]), -int(shadow[3]));
}

void EditorShowsCaptureTest::waitUntilStill(const QRect &rect)
{
    QImage before = x.read(rect);
    (void)QTest::qWaitFor([&] {
        QTest::qWait(300);
        const QImage now = x.read(rect);
        const bool still = now == before;
        before = now;
        return still;
    });
}

void EditorShowsCaptureTest::init()
{
    answerer = std::make_unique<ModalDialogAnswerer>();
}

void EditorShowsCaptureTest::cleanup()
{
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
    if (SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>()) {
        answerer->expectButton(QStringLiteral("Discard"));
        editor->close();
    }
    QTRY_VERIFY(!ShownWindows::first<SnapshotPreview>());
    if (Grabber *grabber = ShownWindows::first<Grabber>()) {
        QTest::keyClick(grabber, Qt::Key_Escape);
    }
    QTRY_VERIFY(!ShownWindows::first<Grabber>());
    answerer.reset();
}

Grabber *EditorShowsCaptureTest::startCapture()
{
    if (!QMetaObject::invokeMethod(app, "captureScreen")) {
        return nullptr;
    }
    Grabber *grabber = nullptr;
    if (!QTest::qWaitFor([&] {
            return (grabber = ShownWindows::first<Grabber>()) && grabber->width() > 0;
        })
        || !QTest::qWaitForWindowExposed(grabber)) {
        return nullptr;
    }
    // The overlay takes pointer and keyboard right after it is mapped.
    QTest::qWait(200);
    return grabber;
}

QPixmap EditorShowsCaptureTest::confirm(Grabber *grabber, QPoint *topLeft)
{
    QPixmap grabbed;
    // The one grabber serves the later captures too: the connection ends here.
    QObject receiver;
    connect(grabber, &Grabber::regionGrabbed, &receiver, [&](const QPixmap &pixmap, const QPoint &at) {
        grabbed = pixmap;
        *topLeft = at;
    });
    RealInput::xdotool(QStringLiteral("key Return"));
    (void)QTest::qWaitFor([&] {
        return !grabbed.isNull();
    });
    return grabbed;
}

QImage EditorShowsCaptureTest::shownPicture(const QImage &expected, QString *difference)
{
    SnapshotPreview *editor = nullptr;
    if (!QTest::qWaitFor([&] {
            return (editor = ShownWindows::first<SnapshotPreview>());
        })
        || !QTest::qWaitForWindowExposed(editor)) {
        *difference = QStringLiteral("no editor");
        return {};
    }
    auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    QImage shown;
    // Until the window manager has placed the editor and it has been painted.
    (void)QTest::qWaitFor([&] {
        const QRect scene = canvas->sceneRect().toAlignedRect();
        const QPoint origin = canvas->viewport()->mapToGlobal(canvas->mapFromScene(scene.topLeft()));
        shown = x.read(QRect(origin, scene.size()));
        *difference = firstDifference(shown, expected);
        return difference->isEmpty();
    });
    return shown;
}

void EditorShowsCaptureTest::rectangleOverOtherProgramsIsShownAsCaptured()
{
    // Half on the plain X client, half on the bare desktop.
    const QRect region(clientArea.topLeft() - QPoint(120, 80), QSize(300, 200));
    const QImage frozen = x.read(region);
    // A compositing window manager draws no root background (KWin shows
    // black where no window is); whatever shows there is captured.
    if (qgetenv("VISTREL_TEST_WM") != "kwin") {
        QCOMPARE(frozen.pixel(5, 5), rootColor | 0xff000000);
    }
    QVERIFY(frozen.pixel(5, 5) != (clientColor | 0xff000000));
    QCOMPARE(frozen.pixel(region.width() - 5, region.height() - 5), clientColor | 0xff000000);

    Grabber *grabber = startCapture();
    QVERIFY(grabber);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                           .arg(RealInput::at(region.topLeft()), RealInput::at(region.center()), RealInput::at(region.bottomRight())));
    QPoint topLeft;
    const QPixmap grabbed = confirm(grabber, &topLeft);
    QCOMPARE(topLeft, region.topLeft());
    QCOMPARE(firstDifference(grabbed.toImage(), frozen), QString());

    QString difference;
    shownPicture(frozen, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void EditorShowsCaptureTest::pickedWindowOfAnotherProgramIsShownAsCaptured()
{
    Grabber *grabber = startCapture();
    QVERIFY(grabber);
    const QPoint inside = clientArea.center();
    RealInput::xdotool(QStringLiteral("mousemove %1 mousemove %2 click 1").arg(RealInput::at(inside - QPoint(1, 1)), RealInput::at(inside)));
    QPoint topLeft;
    const QPixmap grabbed = confirm(grabber, &topLeft);
    QCOMPARE(QRect(topLeft, grabbed.size()), clientArea);
    QImage plain(clientArea.size(), QImage::Format_RGB32);
    plain.fill(clientColor);
    QCOMPARE(firstDifference(grabbed.toImage(), plain), QString());

    QString difference;
    shownPicture(plain, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The editor's picture may share the memory its capture was read into: the
// next capture, made while the editor still shows it, must read the screen
// into other memory and leave the editor's picture as it was.
void EditorShowsCaptureTest::captureWhileTheEditorShowsOneLeavesItsPicture()
{
    // Inside the client, away from its frame, which the window manager draws
    // anew as the focus comes and goes.
    const QRect region(clientArea.topLeft() + QPoint(20, 20), QSize(300, 200));
    QImage frozen(region.size(), QImage::Format_RGB32);
    frozen.fill(clientColor);
    // Once the windows of the tests before are gone from there.
    QTRY_COMPARE(firstDifference(x.read(region), frozen), QString());
    Grabber *grabber = startCapture();
    QVERIFY(grabber);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                           .arg(RealInput::at(region.topLeft()), RealInput::at(region.center()), RealInput::at(region.bottomRight())));
    QPoint topLeft;
    const QPixmap first = confirm(grabber, &topLeft);
    QString difference;
    shownPicture(frozen, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // The screen changes everywhere the first picture was taken from.
    constexpr quint32 coverColor = 0x20b060;
    const QRect covered = region.adjusted(-60, -60, 60, 60);
    const xcb_window_t cover = x.createWindow(covered, coverColor, "cover");
    QVERIFY(cover);
    auto removeCover = qScopeGuard([&] {
        x.destroyWindow(cover);
    });
    const QRect inCover = region.adjusted(20, 20, -20, -20);
    QTRY_COMPARE(x.read(inCover).pixel(0, 0), coverColor | 0xff000000);

    grabber = startCapture();
    QVERIFY(grabber);
    QCOMPARE(firstDifference(first.toImage(), frozen), QString());
    // The overlay shows the new screen: inside a chosen rectangle in colour,
    // away from the handles in its corners.
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                           .arg(RealInput::at(inCover.topLeft()), RealInput::at(inCover.center()), RealInput::at(inCover.bottomRight())));
    const QRect middle(inCover.center() - QPoint(40, 20), QSize(80, 40));
    QImage plainCover(middle.size(), QImage::Format_RGB32);
    plainCover.fill(coverColor);
    QTRY_COMPARE(firstDifference(x.read(middle), plainCover), QString());
    // The editor's picture is not saved: the user drops it for the new one.
    answerer->expectButton(QStringLiteral("Discard"));
    const QPixmap second = confirm(grabber, &topLeft);
    QCOMPARE(firstDifference(first.toImage(), frozen), QString());
    QImage expected(inCover.size(), QImage::Format_RGB32);
    expected.fill(coverColor);
    QCOMPARE(firstDifference(second.toImage(), expected), QString());
    // Without the cover the screen there differs from what the editor shows.
    removeCover.dismiss();
    x.destroyWindow(cover);
    shownPicture(expected, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The editor is made while the overlay waits: a capture left with Esc puts
// nothing of it on the screen, and the next capture shows its own picture.
void EditorShowsCaptureTest::leftCaptureShowsNothingAndTheNextShowsItsPicture()
{
    QVERIFY(!ShownWindows::first<SnapshotPreview>());
    const QRect screen = x.rootRect();
    // The window manager may hand the focus released by the overlay to
    // another window, whose cursor then looks focused: the same window holds
    // it whenever the screen is compared.
    QVERIFY(Xdotool::activate(focusHolder.get()));
    const QImage before = x.readStill(screen);
    Grabber *grabber = startCapture();
    QVERIFY(grabber);
    const QRect first(clientArea.topLeft() + QPoint(20, 20), QSize(200, 150));
    RealInput::xdotool(
        QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mouseup 1").arg(RealInput::at(first.topLeft()), RealInput::at(first.bottomRight())));
    RealInput::xdotool(QStringLiteral("key Escape"));
    QTRY_VERIFY(!ShownWindows::first<Grabber>());
    QTest::qWait(300);
    QVERIFY(!ShownWindows::first<SnapshotPreview>());
    QVERIFY(Xdotool::activate(focusHolder.get()));
    QCOMPARE(firstDifference(x.readStill(screen), before), QString());

    // Half on the client, half on the bare desktop.
    const QRect second(clientArea.topLeft() - QPoint(100, 60), QSize(260, 180));
    const QImage frozen = x.read(second);
    QVERIFY(frozen.pixel(5, 5) != (clientColor | 0xff000000));
    QCOMPARE(frozen.pixel(second.width() - 5, second.height() - 5), clientColor | 0xff000000);
    grabber = startCapture();
    QVERIFY(grabber);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                           .arg(RealInput::at(second.topLeft()), RealInput::at(second.center()), RealInput::at(second.bottomRight())));
    QPoint topLeft;
    const QPixmap grabbed = confirm(grabber, &topLeft);
    QCOMPARE(QRect(topLeft, grabbed.size()), second);
    QString difference;
    shownPicture(frozen, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void EditorShowsCaptureTest::openedFileIsShownAsItIsSaved_data()
{
    QTest::addColumn<QImage>("picture");
    QImage opaque(240, 160, QImage::Format_RGB32);
    opaque.fill(QColor(20, 140, 60));
    QImage translucent(240, 160, QImage::Format_ARGB32);
    translucent.fill(Qt::transparent);
    {
        QPainter painter(&translucent);
        painter.fillRect(0, 0, 120, 160, QColor(20, 140, 60));
        painter.fillRect(120, 40, 120, 80, QColor(200, 30, 30, 128));
    }
    QTest::newRow("opaque picture") << opaque;
    QTest::newRow("picture with transparent and translucent parts") << translucent;
}

void EditorShowsCaptureTest::openedFileIsShownAsItIsSaved()
{
    QFETCH(QImage, picture);
    const QString path = dir.filePath(QStringLiteral("%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    QVERIFY(picture.save(path));
    answerer->expect([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    app->slotOpenImageFileBrowser();
    QVERIFY(answerer->allAnswered());

    SnapshotPreview *editor = ShownWindows::first<SnapshotPreview>();
    QVERIFY(editor);
    const QImage saved = editor->getFinalPixmap().toImage();
    // Where the file is opaque the saved picture holds its pixels.
    QCOMPARE(saved.pixel(10, 10) & RGB_MASK, picture.pixel(10, 10) & RGB_MASK);
    QString difference;
    shownPicture(saved, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void EditorShowsCaptureTest::pickedDecoratedWindowIsSavedAsShown_data()
{
    QTest::addColumn<bool>("gtk");
    QTest::addColumn<bool>("onTitleBar");
    QTest::newRow("GTK window by its title bar") << true << true;
    QTest::newRow("GTK window by its inside") << true << false;
    QTest::newRow("decorated xterm by its title bar") << false << true;
    QTest::newRow("decorated xterm by its inside") << false << false;
}

void EditorShowsCaptureTest::pickedDecoratedWindowIsSavedAsShown()
{
    QFETCH(bool, gtk);
    QFETCH(bool, onTitleBar);
    const xcb_window_t window = gtk ? gtkWindow : xtermWindow;
    const QRect client = visibleRect(window, false);
    QRect expected = client;
    QPoint point = client.center();
    if (gtk) {
        if (qgetenv("VISTREL_TEST_WM") == "kwin") {
            // Under a compositing window manager GTK draws a shadow around the window.
            QCOMPARE(server.property(window, "_GTK_FRAME_EXTENTS").size(), 4);
            QVERIFY(server.windowRect(window, false).width() > client.width());
        }
        if (onTitleBar) {
            // GTK's own title bar, between its buttons.
            point = QPoint(client.center().x(), client.top() + 12);
        }
    } else if (onTitleBar) {
        expected = visibleRect(window, true);
        QVERIFY(expected.top() < client.top());
        point = QPoint(expected.center().x(), (expected.top() + client.top()) / 2);
    }

    QVERIFY(focusHolder->raiseOnTop());
    RealInput::xdotool(QStringLiteral("mousemove %1").arg(RealInput::at(focusHolder->clientRect().center())));
    waitUntilStill(expected);
    const QImage frozen = x.read(expected);

    Grabber *grabber = startCapture();
    QVERIFY(grabber);
    RealInput::xdotool(QStringLiteral("mousemove %1 mousemove %2 click 1").arg(RealInput::at(point - QPoint(1, 1)), RealInput::at(point)));
    QPoint topLeft;
    const QPixmap grabbed = confirm(grabber, &topLeft);
    QCOMPARE(QRect(topLeft, grabbed.size()), expected);
    QCOMPARE(firstDifference(grabbed.toImage(), frozen), QString());

    QString difference;
    shownPicture(frozen, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QBuffer saved;
    QVERIFY(saved.open(QIODevice::WriteOnly));
    QVERIFY(ShownWindows::first<SnapshotPreview>()->saveImage(&saved, "png"));
    QCOMPARE(firstDifference(QImage::fromData(saved.data(), "png"), frozen), QString());
}

int main(int argc, char **argv)
{
    // A name of its own on the bus, apart from a running Vistrel.
    return runInApplication<EditorShowsCaptureTest>(argc, argv, [] {
        return KAboutData(QStringLiteral("vistrelshowncapturetest"), QStringLiteral("Vistrel shown capture test"), QStringLiteral("0"));
    });
}

#include "editorshowscapturetest.moc"
