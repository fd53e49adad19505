// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// What the editor shows on the screen after a capture made with real input
// over windows of other programs and the bare desktop, and after opening a
// file: read back from the X server, pixel for pixel.

#include "vistrelapplication.h"

#include "grabber.h"
#include "modaldialoganswerer.h"
#include "plainxconnection.h"
#include "realinput.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"

#include <KAboutData>
#include <KLocalizedString>

#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
constexpr quint32 clientColor = 0xc03070;
constexpr quint32 rootColor = 0x3a6ea5;

template<typename T>
T *findShown()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto found = qobject_cast<T *>(window); found && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

/// The first pixel where a and b differ in colour, as text; empty when they are equal.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) {
        return QStringLiteral("%1 x %2 against %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y) & RGB_MASK;
            const QRgb q = b.pixel(x, y) & RGB_MASK;
            if (p != q) {
                return QStringLiteral("at %1, %2: #%3 against #%4").arg(x).arg(y).arg(p, 6, 16, QLatin1Char('0')).arg(q, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
}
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
    void openedFileIsShownAsItIsSaved_data();
    void openedFileIsShownAsItIsSaved();

private:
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
    QCOMPARE(x.read(clientArea.adjusted(10, 10, -10, -10)).pixel(0, 0), clientColor | 0xff000000);
}

void EditorShowsCaptureTest::cleanupTestCase()
{
    x.destroyWindow(client);
    x.setRootBackground(0);
}

void EditorShowsCaptureTest::init()
{
    answerer = std::make_unique<ModalDialogAnswerer>();
}

void EditorShowsCaptureTest::cleanup()
{
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
    if (SnapshotPreview *editor = findShown<SnapshotPreview>()) {
        answerer->expectButton(QStringLiteral("Discard"));
        editor->close();
    }
    QTRY_VERIFY(!findShown<SnapshotPreview>());
    if (Grabber *grabber = findShown<Grabber>()) {
        QTest::keyClick(grabber, Qt::Key_Escape);
    }
    QTRY_VERIFY(!findShown<Grabber>());
    answerer.reset();
}

Grabber *EditorShowsCaptureTest::startCapture()
{
    if (!QMetaObject::invokeMethod(app, "captureScreen")) {
        return nullptr;
    }
    Grabber *grabber = nullptr;
    if (!QTest::qWaitFor([&] {
            return (grabber = findShown<Grabber>()) && grabber->width() > 0;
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
            return (editor = findShown<SnapshotPreview>());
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
    QCOMPARE(frozen.pixel(5, 5), rootColor | 0xff000000);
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

    SnapshotPreview *editor = findShown<SnapshotPreview>();
    QVERIFY(editor);
    const QImage saved = editor->getFinalPixmap().toImage();
    // Where the file is opaque the saved picture holds its pixels.
    QCOMPARE(saved.pixel(10, 10) & RGB_MASK, picture.pixel(10, 10) & RGB_MASK);
    QString difference;
    shownPicture(saved, &difference);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    KLocalizedString::setApplicationDomain("vistrel");
    // A name of its own on the bus, apart from a running Vistrel.
    KAboutData about(QStringLiteral("vistrelshowncapturetest"), QStringLiteral("Vistrel shown capture test"), QStringLiteral("0"));
    int appArgc = 1;
    VistrelApplication app(appArgc, argv, about);
    EditorShowsCaptureTest test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "editorshowscapturetest.moc"
