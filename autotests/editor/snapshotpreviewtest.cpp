// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotpreview.h"
#include "numberselector.h"

#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "filemanagerlog.h"
#include "handlegraphicsitem.h"
#include "inputdriver.h"
#include "modaldialoganswerer.h"
#include "notificationlog.h"
#include "pinnedpicture.h"
#include "privatemounts.h"
#include "settings.h"
#include "shownpixels.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "testfiles.h"
#include "testsettings.h"
#include "textgraphicsitem.h"
#include "xdotool.h"

#include <KColorButton>
#include <KColorScheme>
#include <KFontChooser>
#include <KLineEdit>
#include <KLocalizedString>
#include <KSharedConfig>
#include <KWindowInfo>

#include <QAbstractItemView>
#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace
{
// Drag points and pixel positions in the tests are scene coordinates on a picture of this size,
// whose top left corner is the scene's origin. Changing the size means checking those numbers too.
const QSize imageSize(300, 200);

// A different seed gives a visibly different picture of the same size: at (260, 10) seed 0 gives
// red 4, green 20 and blue 58, seed 100 gives red 104, green 20 and blue 158. Tests use this to
// tell an old picture from a new one. Green does not depend on the seed.
QImage pattern(int seed = 0)
{
    QImage image(imageSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x + seed) % 256, (y * 2) % 256, (x * 7 + y * 3 + seed) % 256));
        }
    }
    return image;
}

// Gives the bytes a file of this picture should hold, for comparison with what was saved. A
// quality of -1 leaves the choice to the format's writer.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

// Keeps the data tables short: steps({"Save", "reject"}) is the list from which expectAnswers()
// queues two answers, in that order.
QStringList steps(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names) {
        list << QString::fromLatin1(name);
    }
    return list;
}

using Edit = std::function<void(SnapshotPreview *)>;

/// The relative luminance of an sRGB colour.
double luminance(const QColor &color)
{
    // Undoes the sRGB transfer curve, since luminance adds up in linear light. A channel of 0.02
    // lies on the straight part and gives about 0.0015; 0.5 gives about 0.21 and 1 gives 1.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The ratio does not depend on the order of the arguments. Equal colours give 1, black on white
// gives 1.05 / 0.05 = 21, and the 0.05 keeps the divisor above zero for black.
double contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}
}
// Lets a std::function travel through a test table, where QVariant holds the cells. The macro has
// to stand at global scope, outside the unnamed namespace, and before the type is used with
// addColumn() or QFETCH.
Q_DECLARE_METATYPE(Edit)

class SnapshotPreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    // Runs before each row of a data-driven test, not just once per function. So each row starts
    // with reset settings, an empty folder and an answerer with nothing queued or seen. The editor
    // is not made here because tests differ in what picture it gets and whether it is shown.
    void init()
    {
        TestSettings::reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        answerer = std::make_unique<ModalDialogAnswerer>();
    }

    // Checks for all tests that no dialog came up unasked and that no queued answer was left over.
    // A test that expects no dialog can therefore simply queue nothing. The editor is deleted
    // before the answerer and the folder it may have saved into.
    void cleanup()
    {
        QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
        QVERIFY(answerer->allAnswered());
        // The QPointer is null if the test has already deleted the editor, and deleting null does
        // nothing.
        delete preview.data();
        answerer.reset();
        dir.reset();
    }

    void formHasNamedWidgets_data()
    {
        // The object names are what the other tests, and the helpers at the end of the class, look
        // widgets up by; renaming one in the form breaks those lookups as well.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("toolTip");
        // Each tool's tool tip tells the key that chooses it.
        QTest::newRow("arrow") << "arrowBtn"
                               << "QPushButton"
                               << "Draw an arrow (A)";
        QTest::newRow("line") << "lineBtn"
                              << "QPushButton"
                              << "Draw a line (L)";
        QTest::newRow("box") << "boxBtn"
                             << "QPushButton"
                             << "Draw a box (B)";
        QTest::newRow("ellipse") << "ellipseBtn"
                                 << "QPushButton"
                                 << "Draw an ellipse (E)";
        QTest::newRow("text") << "textBtn"
                              << "QPushButton"
                              << "Write a text (T)";
        QTest::newRow("number") << "numberedBtn"
                                << "QPushButton"
                                << "Draw a number in a circle (N)";
        QTest::newRow("pen") << "penBtn"
                             << "QPushButton"
                             << "Draw freehand (P)";
        QTest::newRow("highlighter") << "highlighterBtn"
                                     << "QPushButton"
                                     << "Highlight with a marker (H)";
        QTest::newRow("pixelate")
            << "pixelateBtn"
            << "QPushButton"
            << "Pixelate an area (X)\nPixelation hides faces and shapes, but may not hide small text: cover text with a filled box, such as an empty text box.";
        QTest::newRow("crop") << "cropBtn"
                              << "QPushButton"
                              << "Crop the picture (C)";
        QTest::newRow("zoom") << "zoomBtn"
                              << "QToolButton"
                              << "How large the picture is shown; the saved picture is the same at every zoom";
        QTest::newRow("colour") << "colorBtn"
                                << "KColorButton"
                                << "Edit item color";
        QTest::newRow("size") << "widthSlider"
                              << "QSlider"
                              << "Edit item size";
        QTest::newRow("name line") << "filenameLineEdit"
                                   << "KLineEdit"
                                   << "Image filename";
        QTest::newRow("canvas") << "snapshotCanvas"
                                << "SnapshotCanvas"
                                << "";
        QTest::newRow("format") << "formatCmbBox"
                                << "QComboBox"
                                << "";
        QTest::newRow("save") << "saveBtn"
                              << "QPushButton"
                              << "";
        QTest::newRow("copy") << "copyBtn"
                              << "QPushButton"
                              << "Put the picture on the clipboard";
        QTest::newRow("copy text") << "copyTextBtn"
                                   << "QPushButton"
                                   << "Recognize the text of the picture, or of the selected box, and copy it";
        QTest::newRow("drag handle") << "dragHandle"
                                     << "QLabel"
                                     << "Drag the picture into another application";
    }
    void formHasNamedWidgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, toolTip);
        preview = new SnapshotPreview();
        auto widget = preview->findChild<QWidget *>(name);
        QVERIFY(widget);
        // Compares the exact class of the widget. findChild<QWidget *>() alone would accept any
        // widget of that name, and a cast would also accept a subclass.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        QCOMPARE(widget->toolTip(), toolTip);
    }

    // What a screen reader says of each control: its name and its
    // description, found in the window's accessibility tree.
    void controlsHaveAccessibleNames_data()
    {
        // The description of a tool is its tool tip without the key: the arrow's tip reads "Draw
        // an arrow (A)", its description "Draw an arrow". The pixelate tool loses the "(X)" from
        // the middle of its tip and keeps the warning after it.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("arrow tool") << "arrowBtn"
                                    << "Arrow"
                                    << "Draw an arrow";
        QTest::newRow("box tool") << "boxBtn"
                                  << "Box"
                                  << "Draw a box";
        QTest::newRow("ellipse tool") << "ellipseBtn"
                                      << "Ellipse"
                                      << "Draw an ellipse";
        QTest::newRow("text tool") << "textBtn"
                                   << "Text box"
                                   << "Write a text";
        QTest::newRow("number tool") << "numberedBtn"
                                     << "Number"
                                     << "Draw a number in a circle";
        QTest::newRow("pixelate tool")
            << "pixelateBtn"
            << "Pixelate"
            << "Pixelate an area\nPixelation hides faces and shapes, but may not hide small text: cover text with a filled box, such as an empty text box.";
        QTest::newRow("line tool") << "lineBtn"
                                   << "Line"
                                   << "Draw a line";
        QTest::newRow("pen tool") << "penBtn"
                                  << "Pen"
                                  << "Draw freehand";
        QTest::newRow("highlighter tool") << "highlighterBtn"
                                          << "Highlighter"
                                          << "Highlight with a marker";
        QTest::newRow("crop tool") << "cropBtn"
                                   << "Crop"
                                   << "Crop the picture";
        QTest::newRow("zoom button") << "zoomBtn"
                                     << "Zoom"
                                     << "How large the picture is shown; the saved picture is the same at every zoom";
        QTest::newRow("colour button") << "colorBtn"
                                       << "Color"
                                       << "Edit item color";
        QTest::newRow("font button") << "formatTextBtn"
                                     << "Font"
                                     << "Edit item font";
        QTest::newRow("size slider") << "widthSlider"
                                     << "Size"
                                     << "Edit item size";
        QTest::newRow("number of the next item") << "numberSpinBox"
                                                 << "Number"
                                                 << "Edit item number";
        QTest::newRow("file name field") << "filenameLineEdit"
                                         << "File name"
                                         << "Image filename";
        // On X11 a combo box is named by its current entry.
        QTest::newRow("format box") << "formatCmbBox"
                                    << "png"
                                    << "The format of the file saved or uploaded";
        QTest::newRow("picture") << "snapshotCanvas"
                                 << "Picture"
                                 << "The picture with its annotations; draw on it with the chosen tool";
        QTest::newRow("drag handle") << "dragHandle"
                                     << "Picture to drag"
                                     << "Drag the picture into another application";
    }
    void controlsHaveAccessibleNames()
    {
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, description);
        showPreview();
        // The number tool shows every editor of the property bar.
        clickButton(QStringLiteral("numberedBtn"));
        // The spin box is reached through the NumberSelector that contains it, as numberSpinBox is
        // just this table's word for it. The other rows give real object names.
        QWidget *widget =
            object == QLatin1String("numberSpinBox") ? preview->findChild<NumberSelector *>()->findChild<QSpinBox *>() : preview->findChild<QWidget *>(object);
        QVERIFY(widget);
        QTRY_VERIFY(widget->isVisible());

        // As a screen reader walks the tree from the window down.
        std::function<QAccessibleInterface *(QAccessibleInterface *)> find = [&](QAccessibleInterface *node) -> QAccessibleInterface * {
            if (node->object() == widget) {
                return node;
            }
            for (int i = 0; i < node->childCount(); ++i) {
                // An interface may return null for a child it cannot provide, so such a child is
                // passed over.
                if (QAccessibleInterface *child = node->child(i)) {
                    if (QAccessibleInterface *found = find(child)) {
                        return found;
                    }
                }
            }
            return nullptr;
        };
        QAccessibleInterface *control = find(QAccessible::queryAccessibleInterface(preview));
        QVERIFY(control);
        QCOMPARE(control->text(QAccessible::Name), name);
        QCOMPARE(control->text(QAccessible::Description), description);
        if (object == QLatin1String("filenameLineEdit")) {
            // The "Name:" label before it is its label.
            const auto labels = control->relations(QAccessible::Label);
            // Each relation is a pair of the related interface and the kind of relation; the first
            // part is the label.
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Name:"));
        }
    }

    void formLooksAsDescribed()
    {
        preview = new SnapshotPreview();
        QCOMPARE(preview->objectName(), QStringLiteral("SnapshotPreview"));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Vistrel - Editor"));
        auto format = preview->findChild<QComboBox *>(QStringLiteral("formatCmbBox"));
        QCOMPARE(format->count(), 2);
        QCOMPARE(format->itemText(0), QStringLiteral("png"));
        QCOMPARE(format->itemText(1), QStringLiteral("jpg"));
        QCOMPARE(format->currentIndex(), 0);
        QVERIFY(preview->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->isClearButtonEnabled());
        // The red start colour matters elsewhere: other tests look for red pixels to find the
        // colour button and the stroke of a drawn box.
        QCOMPARE(preview->findChild<KColorButton *>(QStringLiteral("colorBtn"))->color(), QColor(255, 0, 0));
        auto slider = preview->findChild<QSlider *>(QStringLiteral("widthSlider"));
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 9);
        // The value 5 is the middle of 1 to 9, which propertyBarKeepsItsOrderAndShowsTheSize()
        // relies on when it clicks the middle of the slider.
        QCOMPARE(slider->value(), 5);
        QCOMPARE(preview->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->text(), QStringLiteral("Close"));
        // Copy to Clipboard stands beside Save.
        auto bar = preview->findChild<QWidget *>(QStringLiteral("bottomToolbar"))->layout();
        auto copy = preview->findChild<QPushButton *>(QStringLiteral("copyBtn"));
        QCOMPARE(copy->text(), QStringLiteral("Copy to Clipboard"));
        QVERIFY(!copy->icon().isNull());
        QVERIFY(!preview->findChild<QLabel *>(QStringLiteral("dragHandle"))->pixmap(Qt::ReturnByValue).isNull());
        // Neighbours in the layout have consecutive indexes, so Copy has to come directly before
        // Save.
        QCOMPARE(bar->indexOf(copy) + 1, bar->indexOf(preview->findChild<QPushButton *>(QStringLiteral("saveBtn"))));
    }

    void startsWithTheArrowToolAndItsIcons()
    {
        preview = new SnapshotPreview();
        const QStringList tools{QStringLiteral("arrowBtn"),
                                QStringLiteral("boxBtn"),
                                QStringLiteral("ellipseBtn"),
                                QStringLiteral("textBtn"),
                                QStringLiteral("numberedBtn"),
                                QStringLiteral("pixelateBtn"),
                                QStringLiteral("lineBtn"),
                                QStringLiteral("penBtn"),
                                QStringLiteral("highlighterBtn"),
                                QStringLiteral("cropBtn")};
        for (const QString &name : tools) {
            auto button = preview->findChild<QPushButton *>(name);
            // The tools exclude one another: the arrow is checked at the start and the rest are
            // not.
            QCOMPARE(button->isChecked(), name == QLatin1String("arrowBtn"));
            // The program's own icons, found although the program is not installed.
            const QImage icon = button->icon().pixmap(16, 16).toImage();
            QVERIFY2(!icon.isNull(), qPrintable(name));
            // Looks at three points of the 16 by 16 icon: the centre, one near the left edge and
            // one near the top. One painted point is enough, as an outline such as the box leaves
            // its centre clear. An icon that was not found would leave all three transparent.
            QVERIFY2(icon.pixelColor(8, 8).alpha() > 0 || icon.pixelColor(2, 8).alpha() > 0 || icon.pixelColor(8, 3).alpha() > 0, qPrintable(name));
        }
    }

    // Drawn in the scheme's text colour, each tool's icon stands out from
    // its button as the screen shows it, in a light and in a dark scheme.
    void toolIconsStandOutInTheColourScheme_data()
    {
        QTest::addColumn<QString>("scheme");
        // False sets the palette before the editor is built, true changes it under an open editor,
        // which then has to redraw icons it has already made.
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("Breeze Light") << "BreezeLight" << false;
        QTest::newRow("Breeze Dark") << "BreezeDark" << false;
        QTest::newRow("Breeze Dark chosen while the editor is open") << "BreezeDark" << true;
    }
    void toolIconsStandOutInTheColourScheme()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, whileOpen);
        const QString file = QStringLiteral("/usr/share/color-schemes/%1.colors").arg(scheme);
        QVERIFY2(QFileInfo::exists(file), "the colour schemes of kde-style-breeze");
        // As KDE's platform theme applies the scheme of kdeglobals.
        const QPalette desktopPalette = QApplication::palette();
        // The palette belongs to the whole application. The guard puts it back on each way out,
        // including the early return of a failed check, so later tests do not run in the dark
        // scheme.
        const auto restorePalette = qScopeGuard([&] {
            QApplication::setPalette(desktopPalette);
        });
        // SimpleConfig reads this one file without merging in the system's or the user's settings,
        // so the colours are the scheme's own.
        const QPalette schemePalette = KColorScheme::createApplicationPalette(KSharedConfig::openConfig(file, KConfig::SimpleConfig));
        if (!whileOpen) {
            QApplication::setPalette(schemePalette);
        }
        showPreview();
        if (whileOpen) {
            QApplication::setPalette(schemePalette);
        }

        const auto checkIcon = [this](const QString &name) {
            auto button = preview->findChild<QPushButton *>(name);
            // A disabled or checked button is drawn in other colours, so the contrast measured
            // would not be that of the normal state.
            QVERIFY(button->isEnabled() && !button->isChecked());
            // The upper left corner of a 16 by 16 square about the button's centre. In a button of
            // 32 by 32 the centre is (15, 15), so the square covers 7 to 22 both ways.
            const QPoint iconAt = button->mapToGlobal(button->rect().center() - QPoint(8, 8));
            // Grabbing window 0 takes the pixels from the screen at global coordinates. This shows
            // what the user sees, whereas rendering the button again could hide a stale icon.
            const QImage shown = button->screen()->grabWindow(0, iconAt.x(), iconAt.y(), 16, 16).toImage();
            const QColor background = button->palette().color(QPalette::Button);
            const QColor window = button->palette().color(QPalette::Window);
            int standingOut = 0;
            double best = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    // A pixel counts by the weaker of its two contrasts. With 5:1 against the
                    // button colour and 2:1 against the window colour it counts as 2:1. This
                    // covers styles that paint a flat button in either colour, and the background
                    // itself, being about 1:1 with one of them, does not add to the count.
                    const double against = std::min(contrast(shown.pixelColor(x, y), background), contrast(shown.pixelColor(x, y), window));
                    best = std::max(best, against);
                    standingOut += against >= 3.0 ? 1 : 0;
                }
            }
            // What a user tells apart: non-text contrast of at least 3 to 1, over a good part of the icon.
            QVERIFY2(standingOut >= 12, qPrintable(QStringLiteral("%1: %2 pixels of 3:1, at best %3:1").arg(name).arg(standingOut).arg(best, 0, 'f', 2)));
        };
        QTest::qWait(100);
        // The arrow is left out here because it is the current tool and so its button is checked;
        // it gets its turn below.
        for (const char *name : {"boxBtn", "ellipseBtn", "textBtn", "numberedBtn", "pixelateBtn", "lineBtn", "penBtn", "highlighterBtn", "cropBtn"}) {
            checkIcon(QString::fromLatin1(name));
            // A failed QVERIFY inside the lambda returns from the lambda alone. Without this check
            // the loop would go on to the next button after a failure.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        // The arrow, once another tool is the current one.
        clickButton(QStringLiteral("boxBtn"));
        // The click travels through the X server, so the change of tool is awaited before the
        // arrow's button is looked at.
        QTRY_VERIFY(preview->findChild<QPushButton *>(QStringLiteral("arrowBtn"))->isEnabled());
        QTest::qWait(100);
        checkIcon(QStringLiteral("arrowBtn"));
    }

    void numberToolShowsItsNumber()
    {
        showPreview();
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("numberedBtn")), Qt::LeftButton);
        auto selector = preview->findChild<NumberSelector *>();
        QVERIFY(selector);
        // The selector exists all the time but appears once the number tool is chosen, and its
        // size means something only when it is laid out and visible.
        QTRY_VERIFY(selector->isVisible());
        // A spin box narrower than its minimum size hint would cut off the number or the arrows.
        auto spinBox = selector->findChild<QSpinBox *>();
        // The tool bar is narrow: the number must still fit beside the arrows.
        QVERIFY2(spinBox->width() >= spinBox->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(spinBox->width()).arg(spinBox->minimumSizeHint().width())));
    }

    // The colour button stays above the size row whatever tool came before,
    // and the size row shows the slider's value, following it.
    void propertyBarKeepsItsOrderAndShowsTheSize()
    {
        showPreview();
        // Found while it is in the window: Pixelate takes it out.
        QPointer<KColorButton> colour = preview->findChild<KColorButton *>(QStringLiteral("colorBtn"));
        QVERIFY(colour);
        clickButton(QStringLiteral("pixelateBtn"));
        // Pixelate has no colour, so the button goes away. Choosing the box tool next has to bring
        // it back at its former place in the bar, not at the end.
        QTRY_VERIFY(!colour->isVisible());
        clickButton(QStringLiteral("boxBtn"));
        QTRY_VERIFY(colour->isVisible());
        auto bar = preview->findChild<QWidget *>(QStringLiteral("propertyToolbar"));
        auto sizeRow = preview->findChild<QWidget *>(QStringLiteral("sizeWidget"));
        QTest::qWait(100);
        // Reads the widget's rectangle from the screen, so that the checks below see what is shown
        // and not what the layout claims.
        const auto shownOf = [](QWidget *widget) {
            const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
            return widget->screen()->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height()).toImage();
        };
        const QImage barShown = shownOf(bar);
        int firstRed = -1;
        // Goes through the rows from the top and stops at the first one with a clearly red pixel.
        // The red is the colour button's default colour, so the row tells where the button really
        // appears; -1 means it was not found.
        for (int y = 0; y < barShown.height() && firstRed < 0; ++y) {
            for (int x = 0; x < barShown.width(); ++x) {
                const QColor pixel = barShown.pixelColor(x, y);
                if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) {
                    firstRed = y;
                    break;
                }
            }
        }
        QVERIFY2(firstRed >= 0, "no red colour button on the screen");
        // Both values count from the top of the bar: the grabbed image starts at the bar's corner,
        // and mapTo() gives the size row's position in the bar.
        QVERIFY2(firstRed < sizeRow->mapTo(bar, QPoint(0, 0)).y(), qPrintable(QStringLiteral("the colour shows at %1, below the size row").arg(firstRed)));

        auto value = preview->findChild<QLabel *>(QStringLiteral("sizeValueLabel"));
        QVERIFY(value);
        QVERIFY(value->isVisible());
        QCOMPARE(value->text(), QStringLiteral("5"));
        const QImage fiveShown = shownOf(value);
        auto slider = preview->findChild<QSlider *>(QStringLiteral("widthSlider"));
        // The lower edge of the number lies at or above the upper edge of the slider, so the two
        // do not overlap.
        QVERIFY(value->mapTo(bar, QPoint(0, value->height())).y() <= slider->mapTo(bar, QPoint(0, 0)).y());
        // Clicked on its handle, the slider takes the keyboard; Up moves it on.
        Xdotool::click(slider->mapToGlobal(slider->rect().center()));
        QTRY_VERIFY(slider->hasFocus());
        // The click falls on the handle because the value 5 is the middle of the range 1 to 9.
        // Elsewhere on the groove it could have moved the slider, and the step to 6 below would
        // prove nothing.
        QCOMPARE(slider->value(), 5);
        Xdotool::key(QStringLiteral("Up"));
        QTRY_COMPARE(slider->value(), 6);
        QCOMPARE(value->text(), QStringLiteral("6"));
        // The label's text could change without being repainted, so the pixels are compared with
        // those taken when it showed 5.
        QTRY_VERIFY(shownOf(value) != fiveShown);
    }

    // Clicks and keys through the X server, as a user gives them. The chosen
    // tool's button is disabled under the click, which sends the keyboard
    // focus on to the next button; Tab brings it back to the canvas, as does
    // a click on the canvas.
    void switchingToolEndsTheTyping()
    {
        showPreview();
        preview->activateWindow();
        // Keys sent through the X server go to the active window, so nothing may be typed before
        // the editor is active.
        QVERIFY(QTest::qWaitForWindowActive(preview));
        clickButton(QStringLiteral("boxBtn"));
        // This box is drawn first so that there is another item to click later; its left side runs
        // along x = 200 from y = 120 to 180.
        xdotoolDrag(QPointF(200, 120), QPointF(280, 180));
        QTRY_COMPARE(annotations().size(), 1);
        clickButton(QStringLiteral("textBtn"));
        xdotoolDrag(QPointF(20, 20), QPointF(160, 70));
        QTRY_COMPARE(annotations().size(), 2);
        auto textBox = qobject_cast<BoxTextGraphicsItem *>(annotations().last());
        QVERIFY(textBox);
        // A new text box takes the focus by itself. Typing has to wait for that, or the first
        // letters would go elsewhere.
        QTRY_VERIFY(textBox->textItem()->hasFocus());
        Xdotool::run({QStringLiteral("type"), QStringLiteral("note")});
        QTRY_COMPARE(textBox->textItem()->toPlainText(), QStringLiteral("note"));

        // No cursor blinks in the text box: its pixels stay as they are over
        // more than a blink, and keys no longer reach the text.
        const QRect textOnScreen(canvas()->viewport()->mapToGlobal(canvas()->mapFromScene(QPointF(20, 20))), QSize(141, 51));
        // Used twice, after the focus came back by Tab and after it came back by a click. The
        // rectangle of 141 by 51 pixels covers the dragged area from (20, 20) to (160, 70) with
        // both ends included.
        const auto checkTypingEnded = [&] {
            QScreen *screen = canvas()->screen();
            QTest::qWait(100); // the repaints reach the screen
            const QImage first = screen->grabWindow(0, textOnScreen.x(), textOnScreen.y(), textOnScreen.width(), textOnScreen.height()).toImage();
            QElapsedTimer clock;
            clock.start();
            // The flash time is one full cycle of the cursor, on and off. Watching for one and a
            // half cycles catches a change wherever in the cycle the watch began: with 1000 ms it
            // lasts 1500 ms.
            while (clock.elapsed() < 1.5 * QApplication::cursorFlashTime()) {
                QTest::qWait(100);
                const QImage now = screen->grabWindow(0, textOnScreen.x(), textOnScreen.y(), textOnScreen.width(), textOnScreen.height()).toImage();
                QVERIFY2(now == first, qPrintable(QStringLiteral("the text box changed after %1 ms").arg(clock.elapsed())));
            }
            // The letter goes to whatever holds the keyboard focus now. If the text item still had
            // it, the text would become "notex".
            Xdotool::run({QStringLiteral("type"), QStringLiteral("x")});
            QTest::qWait(100);
            QCOMPARE(textBox->textItem()->toPlainText(), QStringLiteral("note"));
            QVERIFY(!textBox->textItem()->hasFocus());
        };

        clickButton(QStringLiteral("arrowBtn"));
        // The number of stops before the canvas depends on the window's tab order, so Tab is
        // pressed until the canvas has the focus, at most 20 times. If it is not reached, the
        // comparison after the loop fails.
        for (int i = 0; i < 20 && QApplication::focusWidget() != canvas(); ++i) {
            Xdotool::key(QStringLiteral("Tab"));
            QTest::qWait(20);
        }
        QCOMPARE(QApplication::focusWidget(), canvas());
        checkTypingEnded();
        // Failures inside the lambda do not end the test function by themselves, so the second
        // half would otherwise run on a broken state.
        if (QTest::currentTestFailed()) {
            return;
        }
        // A click on the box's outline selects it and gives the text nothing.
        Xdotool::click(canvas()->viewport()->mapToGlobal(canvas()->mapFromScene(QPointF(200, 150))));
        // The point clicked, (200, 150), lies halfway down the left side of the first box.
        QTRY_VERIFY(firstAnnotation()->isSelected());
        QVERIFY(canvas()->hasFocus());
        checkTypingEnded();
    }

    void finalPixmapIsTheSceneWithoutSelection()
    {
        showPreview();
        const QRectF box(40, 40, 100, 80);
        drawBox(box.topLeft(), box.bottomRight());
        QCOMPARE(annotations().size(), 1);
        // Clicks the middle of the box's left side, at (40, 80), since the box is hit on its
        // outline. The selection makes handles appear, which must not end up in the flattened
        // picture.
        InputDriver::forScene(canvas()).click(QPointF(box.left(), box.center().y()));
        QVERIFY(annotations().first()->isSelected());

        const QImage final = preview->getFinalPixmap().toImage();
        QCOMPARE(final.size(), imageSize);

        // Flattening has removed the selection itself; callers that want to keep it cannot use
        // getFinalPixmap().
        QVERIFY(!annotations().first()->isSelected());
        // Away from the box and its own shadow the picture is untouched: no
        // handles, no shadow of the picture itself.
        const QImage original = pattern();
        // Leaves out a ring around the box's outline where its stroke and shadow may fall, 24
        // pixels to each side. The box spans (40, 40) to (140, 120), so pixels are compared
        // outside (16, 16) to (164, 144) and inside (64, 64) to (116, 96).
        const QRectF band = box.adjusted(-24, -24, 24, 24);
        const QRectF inner = box.adjusted(24, 24, -24, -24);
        for (int y = 0; y < imageSize.height(); ++y) {
            for (int x = 0; x < imageSize.width(); ++x) {
                // The half pixel takes the middle of the pixel, so one at the edge of the ring is
                // not counted to the wrong side.
                const QPointF p(x + 0.5, y + 0.5);
                if (!band.contains(p) || inner.contains(p)) {
                    QCOMPARE(final.pixel(x, y), original.pixel(x, y));
                }
            }
        }
        // The opposite check: on the outline itself the red stroke must be there, or an empty
        // export would pass the comparison above.
        const QColor onStroke = final.pixelColor(int(box.left()), int(box.center().y()));
        QVERIFY2(onStroke.red() > 200 && onStroke.green() < 60 && onStroke.blue() < 60, qPrintable(onStroke.name()));
    }

    void flatteningLeavesTheScreenAsItWas()
    {
        showPreview();
        drawBox(QPointF(40, 40), QPointF(140, 120));
        // getFinalPixmap() drops the selection. Handles in the first picture would then be missing
        // from the second and count as a difference.
        canvas()->scene()->clearSelection();
        QTest::qWait(100);
        const QImage before = ShownPixels::viewportOnScreen(canvas());
        // The picture's shadow darkens the grey beside it.
        const QPoint besidePicture = canvas()->mapFromScene(QPointF(-4, imageSize.height() / 2.0));
        // Makes sure that the picture's shadow is really on screen beforehand. Four pixels left of
        // the picture the canvas's grey is darkened below 170; without this check, a shadow that
        // was never drawn would go unnoticed in the comparison.
        QVERIFY(QColor(before.pixel(besidePicture)).red() < 170);

        (void)preview->getFinalPixmap();
        // Forces a repaint from the scene's present state. Otherwise the old pixels could stay on
        // screen and hide that flattening had changed something.
        canvas()->viewport()->update();
        QTest::qWait(100);
        const QString difference = ShownPixels::firstDifference(ShownPixels::viewportOnScreen(canvas()), before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void finalPixmapOfTransparentPictureHasNoShadow()
    {
        // RGB32 has no alpha, so the picture is converted before a hole is cut into it. The hole
        // covers x from 100 to 199 and y from 50 to 149.
        QImage picture = pattern().convertToFormat(QImage::Format_ARGB32);
        for (int y = 50; y < 150; ++y) {
            for (int x = 100; x < 200; ++x) {
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
        preview = new SnapshotPreview(QPixmap::fromImage(picture));
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        const QImage final = preview->getFinalPixmap().toImage();
        QCOMPARE(final.size(), imageSize);
        // The flattened picture is opaque: what was transparent has been filled with the canvas's
        // colour, which matters for formats without alpha.
        QVERIFY(!final.hasAlphaChannel());
        // The canvas's grey shows through, undarkened by the picture's own shadow.
        QCOMPARE(final.pixelColor(150, 100), QColor(180, 180, 180));
        // Just inside the upper left corner of the hole, where a shadow cast by the picture's edge
        // would be strongest.
        QCOMPARE(final.pixelColor(101, 51), QColor(180, 180, 180));
        QCOMPARE(final.pixel(10, 10), pattern().pixel(10, 10));
    }

    void savesInTheChosenFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("readerFormat");
        // The value -1 stands for comparing pixels rather than bytes in the test below; any other
        // value is the quality at which the expected bytes are encoded.
        QTest::addColumn<int>("quality");
        // A PNG holds every pixel of the picture; a JPEG is the image writer's at quality 100.
        QTest::newRow("png, every pixel") << "png" << QByteArray("png") << -1;
        QTest::newRow("jpg at quality 100") << "jpg" << QByteArray("jpeg") << 100;
    }
    void savesInTheChosenFormat()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, readerFormat);
        QFETCH(int, quality);
        showPreview();
        drawBox(QPointF(30, 30), QPointF(120, 90));
        // A default location keeps the save from asking for a folder, for which no answer is
        // queued.
        useDefaultLocation(dir->path());
        nameLine()->setText(QStringLiteral("shot"));
        formatBox()->setCurrentText(format);

        clickSave();
        // The name line holds no extension; the chosen entry adds it, which gives shot.png or
        // shot.jpg.
        const QString path = dir->filePath(QStringLiteral("shot.") + format);
        QVERIFY(QFile::exists(path));
        QCOMPARE(QImageReader(path).format(), readerFormat);
        const QImage final = preview->getFinalPixmap().toImage();
        if (quality < 0) {
            // QImage counts two pictures of different formats as unequal, whatever their pixels.
            // Both sides are therefore brought to RGB32 first.
            QVERIFY(QImage(path).convertToFormat(QImage::Format_RGB32) == final.convertToFormat(QImage::Format_RGB32));
        } else {
            // A JPEG does not give back the original pixels, so the file's bytes are compared with
            // a fresh encoding of the same picture at the same quality.
            QVERIFY(readFile(path) == encoded(final, readerFormat.constData(), quality));
        }
        QVERIFY(!preview->isImageModified());
    }

    // Under a translation the format box shows translated entries; the file
    // still gets the entry's own suffix and format.
    void formatIsTheEntrysNotItsText_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("readerFormat");
        // The row number in the combo box is what the user picks; suffix and format are expected
        // to follow from it and not from the translated text.
        QTest::newRow("the first entry writes a PNG") << 0 << "png" << QByteArray("png");
        QTest::newRow("the second entry writes a JPEG") << 1 << "jpg" << QByteArray("jpeg");
    }
    void formatIsTheEntrysNotItsText()
    {
        QFETCH(int, entry);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, readerFormat);
        QVERIFY2(QFileInfo::exists(QStringLiteral(VISTREL_TEST_CATALOGUE "/share/locale/x-test/LC_MESSAGES/vistrel.mo")), "made by the catalogue fixture");
        // The language must be set before the editor is built below, so that its form is filled
        // with translated texts. The guard takes the setting back on each way out, as it applies
        // to the whole program.
        KLocalizedString::setLanguages({QStringLiteral("x-test")});
        const auto english = qScopeGuard([] {
            KLocalizedString::clearLanguages();
        });
        showPreview();
        // Proves the translation is in force: the first entry has to read xxpngxx. Without this
        // check the test would pass in plain English and show nothing.
        QCOMPARE(formatBox()->itemText(entry), QStringLiteral("xx%1xx").arg(suffix));
        useDefaultLocation(dir->path());
        nameLine()->setText(QStringLiteral("shot"));

        // Chosen in the box's list, as a user does.
        Xdotool::click(formatBox()->mapToGlobal(formatBox()->rect().center()));
        QTRY_VERIFY(formatBox()->view()->isVisible());
        // Home goes to the first entry whatever was current, and then Down is pressed as many
        // times as the entry's index: not at all for 0, once for 1.
        Xdotool::key(QStringLiteral("Home"));
        for (int i = 0; i < entry; ++i) {
            Xdotool::key(QStringLiteral("Down"));
        }
        Xdotool::key(QStringLiteral("Return"));
        QTRY_VERIFY(!formatBox()->view()->isVisible());
        // The popup closes and the index changes some time after the key was sent, so both are
        // awaited before saving.
        QTRY_COMPARE(formatBox()->currentIndex(), entry);

        clickSave();
        // Lists the whole folder, so a file whose suffix was taken from the translated text would
        // be seen too.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("shot.") + suffix});
        QCOMPARE(QImageReader(dir->filePath(QStringLiteral("shot.") + suffix)).format(), readerFormat);
    }

    void nameLineGivesTheFileName_data()
    {
        QTest::addColumn<QString>("typed");
        // The pattern is matched against what the name line shows after the save, anchored at both
        // ends.
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty line proposes a screen name") << ""
                                                           << "^screen_\\d{8}-\\d{6}$";
        QTest::newRow("separators and dots are replaced") << "a/b:c.d"
                                                          << "^a_b_c_d$";
        QTest::newRow("a typed extension is not kept") << "holiday.jpg"
                                                       << "^holiday_jpg$";
        QTest::newRow("blanks only propose a screen name") << "   "
                                                           << "^screen_\\d{8}-\\d{6}$";
        QTest::newRow("blanks around the name are dropped") << "  holiday  "
                                                            << "^holiday$";
        // Pasted, as typing them would move the focus or press a button.
        QTest::newRow("a pasted newline and tab are replaced") << "paste:two\nlines\tand tab"
                                                               << "^two_lines_and tab$";
        QTest::newRow("pasted control characters are replaced") << "paste:bell\x07"
                                                                   "escape\x1b"
                                                                   "end"
                                                                << "^bell_escape_end$";
        // With its extension and the ".part" of a transfer the name fits into a file name's 255 bytes.
        QTest::newRow("a name too long for a file is cut") << QString(252, QLatin1Char('x')) << "^x{245}$";
    }
    // Puts the text in as a user would, saves, and expects the cleaned name both in the name line
    // and as the file's name. For the longest row, 245 letters are kept: with ".png" they make 249
    // bytes and with ".part" 254, which is within 255.
    void nameLineGivesTheFileName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        showPreview();
        useDefaultLocation(dir->path());
        Xdotool::click(nameLine()->mapToGlobal(nameLine()->rect().center()));
        QTRY_VERIFY(nameLine()->hasFocus());
        // Clears the name the editor proposed, so that the row's text stands alone.
        Xdotool::run({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        if (typed.startsWith(QLatin1String("paste:"))) {
            // The prefix "paste:" has six characters and marks rows that go through the clipboard;
            // the rest is the text itself.
            typed = typed.mid(6);
            QGuiApplication::clipboard()->setText(typed);
            Xdotool::run({QStringLiteral("key"), QStringLiteral("ctrl+v")});
        } else if (!typed.isEmpty()) {
            Xdotool::run({QStringLiteral("type"), typed});
        }
        // Until the save the line holds the text just as it was put in. The wait also makes sure
        // that all the key events have arrived before Save is clicked.
        QTRY_COMPARE(nameLine()->text(), typed);
        clickButton(QStringLiteral("saveBtn"));
        QTRY_VERIFY(!QDir(dir->path()).entryList(QDir::Files).isEmpty());
        const QString shown = nameLine()->text();
        // Saving puts the cleaned name back into the line, so the user sees what the file is
        // called.
        QVERIFY2(QRegularExpression(pattern).match(shown).hasMatch(), qPrintable(shown));
        // The shown name and the file on disk have to agree, and no second file may exist.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{shown + QStringLiteral(".png")});
    }

    void proposedNameShowsWhole_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("the desktop's font") << 0;
        QTest::newRow("a large font") << 16;
    }
    void proposedNameShowsWhole()
    {
        QFETCH(int, pointSize);
        const QFont desktopFont = QApplication::font();
        // The font belongs to the whole application, so it is put back even if a check fails.
        const auto restoreFont = qScopeGuard([&] {
            QApplication::setFont(desktopFont);
        });
        // A size of 0 keeps the desktop's font; otherwise the font must be set before the editor
        // is built, so that the field's width is worked out with it.
        if (pointSize > 0) {
            QFont large = desktopFont;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        showPreview();
        KLineEdit *field = nameLine();
        QVERIFY(!field->hasFocus()); // no blinking cursor in what is read
        // Grabs the field from the screen until it equals the field's own rendering, for at most
        // three seconds, and returns the last grab. This waits for a late repaint without a fixed
        // delay. If time runs out, the comparison below still decides.
        const auto shownField = [&] {
            QImage shown;
            (void)QTest::qWaitFor(
                [&] {
                    const QPoint origin = field->mapToGlobal(QPoint(0, 0));
                    shown = field->screen()->grabWindow(0, origin.x(), origin.y(), field->width(), field->height()).toImage();
                    return ShownPixels::firstDifference(shown, field->grab().toImage()).isEmpty();
                },
                3000);
            return shown;
        };
        // The field shows the name as it was put in, ready to be typed on at
        // its end; then as it shows once it is scrolled to the name's start.
        const QImage atEnd = shownField();
        // Moves the cursor to the start without selecting anything, which scrolls the text back if
        // it was scrolled.
        field->home(false);
        const QImage atStart = shownField();
        // If the whole name fits, moving to its start scrolls nothing and the two pictures are
        // alike. If it is too wide, the first one shows its end and the second its beginning.
        QVERIFY2(ShownPixels::firstDifference(atEnd, atStart).isEmpty(), qPrintable(field->text() + QStringLiteral(" shows scrolled, its start hidden")));
    }

    void successfulSaveRemembersTheFolderAndNotifies()
    {
        showPreview();
        useDefaultLocation(dir->path());
        nameLine()->setText(QStringLiteral("remembered"));
        // Remembers how many records there are, so that those of earlier tests are not taken for
        // this one.
        const qint64 notificationsBefore = notificationLines().size();
        clickSave();
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("remembered.png"))));

        // Read from disk through a new KConfig, so the entry must have been written out. What is
        // remembered is the folder, not the file.
        const KConfig stored(QStringLiteral("vistrelrc"));
        QCOMPARE(QUrl(stored.group("general").readEntry("LastSaveLocationUrl", QString())), QUrl::fromLocalFile(dir->path()));

        // The skip comes after the settings have been checked, so that part still runs in a
        // session without the recorder.
        if (qEnvironmentVariableIsEmpty("VISTREL_TEST_NOTIFICATIONS")) {
            QSKIP("no notification recorder in this session");
        }
        // Notifications of earlier saves may still be arriving: find this one.
        const QString body = QStringLiteral("Image saved successfully as %1").arg(dir->filePath(QStringLiteral("remembered.png")));
        QJsonObject record;
        // The lambda is called at once, and the macro repeats the whole expression until it is
        // true or time runs out. Each round reads the log afresh and goes through the new records
        // for the one whose text names this file.
        QTRY_VERIFY([&] {
            const auto lines = notificationLines();
            for (qsizetype i = notificationsBefore; i < lines.size(); ++i) {
                const QJsonObject candidate = QJsonDocument::fromJson(lines.at(i)).object();
                if (candidate.value(QStringLiteral("body")).toString() == body) {
                    record = candidate;
                    return true;
                }
            }
            return false;
        }());
        QCOMPARE(record.value(QStringLiteral("summary")).toString(), QStringLiteral("Vistrel"));
        const QJsonObject hints = record.value(QStringLiteral("hints")).toObject();
        QCOMPARE(hints.value(QStringLiteral("x-kde-eventId")).toString(), QStringLiteral("imagesaved"));
        // The picture travels as image data (the hint's older name is still in use).
        QVERIFY(hints.contains(QStringLiteral("image-data")) || hints.contains(QStringLiteral("image_data")));
    }

    // The notification names the file and carries it, and its buttons reach
    // it after the editor has closed.
    void savedNotificationLeadsToTheFile()
    {
        if (!NotificationLog::isRecording() || !FileManagerLog::isRecording()) {
            QSKIP("no notification recorder or file manager in this session");
        }
        showPreview();
        useDefaultLocation(dir->path());
        nameLine()->setText(QStringLiteral("led to"));
        // Made before the save, so that the notification of this save falls into its watch.
        const NotificationLog notifications;
        clickSave();
        const QString path = dir->filePath(QStringLiteral("led to.png"));
        QVERIFY(QFile::exists(path));
        const QJsonObject record = notifications.waitFor(QStringLiteral("imagesaved"));
        QVERIFY(!record.isEmpty());
        QCOMPARE(record.value(QStringLiteral("body")).toString(), QStringLiteral("Image saved successfully as %1").arg(path));
        QCOMPARE(NotificationLog::urls(record), QStringList{QUrl::fromLocalFile(path).toString()});
        QCOMPARE(NotificationLog::buttons(record), (QStringList{QStringLiteral("Open"), QStringLiteral("Show in Folder")}));

        // The picture has just been saved, so the editor closes without a question. It is then
        // deleted, to show that the notification's button does not need the editor any more.
        QVERIFY(preview->close());
        delete preview.data();
        const FileManagerLog fileManager;
        // The record is from before the editor went away; the file's URL must still reach the file
        // manager.
        QVERIFY(NotificationLog::click(record, QStringLiteral("Show in Folder")));
        QVERIFY(fileManager.waitForShownItems({QUrl::fromLocalFile(path).toString()}));
    }

    // Pin shows the picture with its annotations above the other windows, pixel for pixel.
    void pinShowsTheAnnotatedPicture()
    {
        showPreview();
        drawBox(QPointF(30, 30), QPointF(160, 120));
        // The selection's handles are taken away first; the picture expected is the flattened one.
        canvas()->deselectItems();
        const QImage annotated = preview->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        clickButton(QStringLiteral("pinBtn"));
        PinnedPicture *pin = nullptr;
        // The assignment sits inside the condition so that the pointer is set in the same round
        // that finds the window. The extra parentheses keep it from reading like a mistyped
        // comparison.
        QTRY_VERIFY((pin = ShownWindows::first<PinnedPicture>()));
        // The pin is a window of its own that does not close with the editor in cleanup(), so the
        // guard closes it on each way out.
        const auto closePin = qScopeGuard([pin] {
            pin->close();
        });
        QVERIFY(QTest::qWaitForWindowExposed(pin));
        // Checks the picture the pin holds; the comparison below then checks what it shows on the
        // screen, with no scaling or frame.
        QCOMPARE(pin->picture().convertToFormat(QImage::Format_RGB32), annotated);
        QString difference;
        // Repeated until the pixels agree, as the window may be exposed before its picture has
        // reached the screen. The last difference found becomes the failure message.
        QTRY_VERIFY2(
            (difference = ShownPixels::firstDifference(
                 pin->screen()->grabWindow(0, pin->x(), pin->y(), annotated.width(), annotated.height()).toImage().convertToFormat(QImage::Format_RGB32),
                 annotated))
                .isEmpty(),
            qPrintable(difference));
        // The editor stays, with its picture.
        QVERIFY(preview->isVisible());
    }

    void copyIsConfirmed()
    {
        if (!NotificationLog::isRecording()) {
            QSKIP("no notification recorder in this session");
        }
        showPreview();
        // The watch starts before the button is clicked, so the notification cannot come too early
        // for it.
        const NotificationLog notifications;
        clickButton(QStringLiteral("copyBtn"));
        const QJsonObject record = notifications.waitFor(QStringLiteral("copied"));
        QCOMPARE(record.value(QStringLiteral("body")).toString(), QStringLiteral("The picture is on the clipboard."));
    }

    void existingFileAsksBeforeOverwriting_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Overwrite replaces the file") << "Overwrite" << true;
        QTest::newRow("Cancel leaves the file untouched") << "Cancel" << false;
    }
    void existingFileAsksBeforeOverwriting()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        showPreview();
        useDefaultLocation(dir->path());
        nameLine()->setText(QStringLiteral("twice"));
        const QString path = dir->filePath(QStringLiteral("twice.png"));
        // The old content is not a picture at all, so any write by the save would change it.
        QVERIFY(writeFile(path, "old picture"));

        // Queued before the click because the question is modal and gets its answer while the
        // click is being handled.
        answerer->expectButton(answer);
        clickSave();
        QVERIFY(answerer->seen.last().startsWith(QStringLiteral("File Exists | ")));
        QVERIFY(answerer->seen.last().contains(QStringLiteral("Do you really want to overwrite <b>%1</b>?").arg(path)));
        // With Overwrite the content must have changed, with Cancel it must still be the old text;
        // one comparison covers both rows.
        QCOMPARE(readFile(path) != "old picture", replaced);
        // A cancelled overwrite counts as not saved, so the editor goes on treating the picture as
        // modified.
        QCOMPARE(preview->isImageModified(), !replaced);
        // Hidden files are included to catch a temporary file that was left behind on either way.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("twice.png")});
    }

    // Settings of older versions and edited by hand hold plain paths.
    void plainPathDefaultLocationSaves_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain path") << ""
                                    << "";
        // Read as a URL, this name would fall apart: # begins a fragment, ? begins a query and %41
        // stands for the letter A. As a plain path each character belongs to the folder's name.
        QTest::newRow("folder with characters of a URL") << "a #1?x%41"
                                                         << "";
        QTest::newRow("path starting with three slashes") << ""
                                                          << "//";
        QTest::newRow("path starting with two slashes") << "a b"
                                                        << "/";
    }
    void plainPathDefaultLocationSaves()
    {
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        showPreview();
        // A row without a folder name saves into the temporary folder itself.
        const QString target = folder.isEmpty() ? dir->path() : dir->filePath(folder);
        QVERIFY(QDir().mkpath(target));
        Settings::self()->setDontAskSaveLocation(true);
        // Sets the text directly, without the file URL that useDefaultLocation() would make of it.
        // The prefix goes before an absolute path: "//" and "/tmp/x" make "///tmp/x", and "/"
        // makes "//tmp/x", where a URL parser would take tmp for a host.
        Settings::self()->setDefaultSaveLocationUrl(prefix + target);
        nameLine()->setText(QStringLiteral("plain"));
        clickSave();
        // Looks into the real folder, so a save to a wrongly parsed place fails here.
        QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("plain.png")});
        QVERIFY(QImage(QDir(target).filePath(QStringLiteral("plain.png"))) == preview->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void invalidDefaultLocationIsReported_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "No location has been choosen, check your settings.";
        QTest::newRow("malformed") << "http://[::1"
                                   << "Choosen location is invalid: <br>http://[::1<br><i>Reason: <b>";
        // The closing part of the message shared by the four rows whose text is no absolute path
        // and no usable URL.
        const QString notAFolder =
            QStringLiteral("<i>Reason: <b>The default folder setting is not a valid folder: it must be an absolute path or a URL</b>.</i>");
        QTest::newRow("folder in the home folder's shorthand") << "~/shots" << QStringLiteral("Choosen location is invalid: <br>~/shots<br>") + notAFolder;
        QTest::newRow("relative path") << "shots" << QStringLiteral("Choosen location is invalid: <br>shots<br>") + notAFolder;
        QTest::newRow("relative file URL") << "file:shots" << QStringLiteral("Choosen location is invalid: <br>file:shots<br>") + notAFolder;
        // The location is shown in rich text, so its angle brackets must be escaped. Unescaped,
        // the tag would vanish from the message and underline the rest.
        QTest::newRow("marked-up name") << "<u>shots" << QStringLiteral("Choosen location is invalid: <br>&lt;u&gt;shots<br>") + notAFolder;
    }
    void invalidDefaultLocationIsReported()
    {
        QFETCH(QString, location);
        QFETCH(QString, message);
        showPreview();
        drawBox(QPointF(30, 30), QPointF(120, 90));
        Settings::self()->setDontAskSaveLocation(true);
        Settings::self()->setDefaultSaveLocationUrl(location);
        // A relative location such as "shots" would be resolved against the current folder. Its
        // listing is taken before the save and compared afterwards to show that nothing was
        // written there.
        const QStringList startFolderBefore = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        answerer->expectButton(QStringLiteral("OK"));
        clickSave();
        // One dialog in all: the error must not be followed by a question or a second report.
        QCOMPARE(answerer->seen.size(), 1);
        QVERIFY2(answerer->seen.last().startsWith(QStringLiteral("Invalid location | ")), qPrintable(answerer->seen.last()));
        QVERIFY2(answerer->seen.last().contains(message), qPrintable(answerer->seen.last()));
        QVERIFY(preview->isImageModified());
        // The failed save leaves both the annotation and its unsaved state in place, so the user
        // can correct the setting and try again.
        QCOMPARE(annotations().size(), 1);
        // Nothing written where the program was started.
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), startFolderBefore);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<bool>("defaultLocation");
        // The answers in the order the dialogs come; their number is also the number of dialogs
        // expected.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        // Typed through the X server instead of closing the window directly.
        QTest::addColumn<QString>("key");
        const QStringList none;
        // Rows with this value call close() on the window; the others type the given key.
        const QString direct;
        QTest::newRow("no image closes at once") << false << false << false << none << true << false << direct;
        QTest::newRow("saved image closes at once") << true << true << true << none << true << true << direct;
        QTest::newRow("Cancel keeps the window") << true << false << false << steps({"Cancel"}) << false << false << direct;
        QTest::newRow("Discard closes") << true << false << false << steps({"Discard"}) << true << false << direct;
        QTest::newRow("Save writes and closes") << true << false << true << steps({"Save"}) << true << true << direct;
        // Without a default location, Save opens the folder prompt as a second dialog. Rejecting
        // it means nothing was saved, so the window must stay.
        QTest::newRow("Save with the folder prompt cancelled keeps the window")
            << true << false << false << steps({"Save", "reject"}) << false << false << direct;
        QTest::newRow("Ctrl+W, saved image closes at once") << true << true << true << none << true << true << "ctrl+w";
        QTest::newRow("Ctrl+W, Cancel keeps the window") << true << false << false << steps({"Cancel"}) << false << false << "ctrl+w";
        QTest::newRow("Ctrl+W, Discard closes") << true << false << false << steps({"Discard"}) << true << false << "ctrl+w";
    }
    void closing()
    {
        QFETCH(bool, withImage);
        QFETCH(bool, savedFirst);
        QFETCH(bool, defaultLocation);
        QFETCH(QStringList, answers);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        QFETCH(QString, key);
        // The row without an image shows an editor with nothing to lose; the others start with a
        // picture and a box on it.
        if (withImage) {
            showPreview();
            drawBox(QPointF(50, 50), QPointF(150, 150));
        } else {
            preview = new SnapshotPreview();
            preview->show();
            QVERIFY(QTest::qWaitForWindowExposed(preview));
        }
        if (defaultLocation) {
            useDefaultLocation(dir->path());
        }
        nameLine()->setText(QStringLiteral("closing"));
        if (savedFirst) {
            clickSave();
        }
        expectAnswers(answers);
        // Counted after the optional first save, so that just the dialogs of the closing itself
        // are compared with the answers.
        const int dialogsBefore = answerer->seen.size();
        if (key.isEmpty()) {
            // close() returns whether the window accepted the event, and by then the dialogs have
            // been answered.
            QCOMPARE(preview->close(), closed);
        } else {
            preview->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(preview));
            Xdotool::key(key);
            // The key arrives through the X server at some later time, so the dialogs and the
            // window's state are awaited here, not compared at once.
            QTRY_COMPARE(answerer->seen.size() - dialogsBefore, answers.size());
            QTRY_COMPARE(preview->isVisible(), !closed);
        }
        QCOMPARE(answerer->seen.size() - dialogsBefore, answers.size());
        if (!answers.isEmpty()) {
            // The first dialog is the question about the unsaved picture; a folder prompt can come
            // after it.
            QCOMPARE(answerer->seen.at(dialogsBefore), QStringLiteral("Save image | The current image is unsaved, do you want to save or discard it?"));
        }
        QCOMPARE(QFile::exists(dir->filePath(QStringLiteral("closing.png"))), written);
        if (!closed) {
            QVERIFY(preview->isVisible());
            QCOMPARE(annotations().size(), 1);
            // A window that stayed keeps its picture as unsaved, so closing it again would ask
            // again.
            QVERIFY(preview->isImageModified());
        }
    }

    void editingAfterSaveMarksUnsaved_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("modified");
        // The edits are stored as functions and run later in the test, when an editor exists. They
        // capture this and look up the canvas when called, because no editor has been made while
        // the table is built.
        QTest::newRow("selecting only changes nothing") << Edit([this](SnapshotPreview *) {
            selectFirst();
            canvas()->deselectItems();
        }) << false;
        QTest::newRow("item added") << Edit([this](SnapshotPreview *) {
            drawBox(QPointF(200, 20), QPointF(260, 60));
        }) << true;
        QTest::newRow("item moved with a key") << Edit([this](SnapshotPreview *) {
            selectFirst();
            QTest::keyClick(canvas(), Qt::Key_Right);
        }) << true;
        QTest::newRow("item moved with the mouse") << Edit([this](SnapshotPreview *) {
            // Grabs the first box by its left side, which runs along x = 20 from y = 20 to 100;
            // away from a corner the drag moves the box.
            InputDriver::forScene(canvas()).drag(QPointF(20, 50), QPointF(35, 65));
        }) << true;
        QTest::newRow("item reshaped by a handle") << Edit([this](SnapshotPreview *) {
            selectFirst();
            // Starts at the box's upper left corner, where a selected box has a handle, so the
            // drag reshapes it. It needs the selection made just before.
            InputDriver::forScene(canvas()).drag(QPointF(20, 20), QPointF(5, 10));
        }) << true;
        QTest::newRow("item restacked") << Edit([this](SnapshotPreview *) {
            // Restacking changes nothing unless something lies above the item; the test body draws
            // overlapping boxes and this one is the lower.
            selectFirst();
            canvas()->moveSelectedItemOnTop();
        }) << true;
        QTest::newRow("item deleted") << Edit([this](SnapshotPreview *) {
            selectFirst();
            QTest::keyClick(canvas(), Qt::Key_Delete);
        }) << true;
        QTest::newRow("items pasted") << Edit([this](SnapshotPreview *) {
            selectFirst();
            QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
        }) << true;
        QTest::newRow("colour changed") << Edit([this](SnapshotPreview *preview) {
            selectFirst();
            auto colorButton = preview->findChild<KColorButton *>(QStringLiteral("colorBtn"));
            colorButton->setColor(Qt::blue);
        }) << true;
        // The text has not been left yet, so this row shows that unfinished typing already counts
        // as a change.
        QTest::newRow("text typed, still being edited") << Edit([this](SnapshotPreview *) {
            typeIntoTextBox(QStringLiteral("changed"));
        }) << true;
        QTest::newRow("text typed and left") << Edit([this](SnapshotPreview *) {
            typeIntoTextBox(QStringLiteral("changed"));
            QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("arrowBtn")), Qt::LeftButton);
        }) << true;
        // Going back to the state that was saved makes the picture unmodified again; the mark
        // follows the saved state and not the mere fact that something was done.
        QTest::newRow("edit undone") << Edit([this](SnapshotPreview *) {
            drawBox(QPointF(200, 20), QPointF(260, 60));
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        }) << false;
        QTest::newRow("edit undone and redone") << Edit([this](SnapshotPreview *) {
            drawBox(QPointF(200, 20), QPointF(260, 60));
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }) << true;
        // Undoing beyond the save also leaves the saved state, so it counts as a change although
        // it adds nothing.
        QTest::newRow("saved edit undone") << Edit([this](SnapshotPreview *) {
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        }) << true;
        QTest::newRow("saved edit undone and redone") << Edit([this](SnapshotPreview *) {
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }) << false;
        // A new edit after the undo drops the redo, so the saved state can no longer be reached
        // and the picture stays modified.
        QTest::newRow("saved edit undone, another made") << Edit([this](SnapshotPreview *) {
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
            drawBox(QPointF(200, 20), QPointF(260, 60));
        }) << true;
    }
    void editingAfterSaveMarksUnsaved()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, modified);
        showPreview();
        // Two overlapping boxes in different colours, and a text box.
        drawBox(QPointF(20, 20), QPointF(120, 100));
        preview->findChild<KColorButton *>(QStringLiteral("colorBtn"))->setColor(Qt::green);
        // Dragged from the lower right to the upper left. It spans (60, 60) to (160, 140) and so
        // overlaps the first box, which the restacking row needs.
        drawBox(QPointF(160, 140), QPointF(60, 60));
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("textBtn")), Qt::LeftButton);
        InputDriver::forScene(canvas()).drag(QPointF(290, 190), QPointF(190, 150));
        canvas()->deselectItems();
        QCOMPARE(annotations().size(), 3);
        useDefaultLocation(dir->path());
        clickSave();
        // The starting point for each row; without it a modified state afterwards would say
        // nothing about the edit.
        QVERIFY(!preview->isImageModified());

        edit(preview);
        QCOMPARE(preview->isImageModified(), modified);
        // Beyond the flag itself, closing has to act on it. A modified picture brings the
        // question, while an unmodified one closes without, and cleanup() would report a question
        // nobody expected.
        if (modified) {
            answerer->expectButton(QStringLiteral("Cancel"));
            QVERIFY(!preview->close());
            QVERIFY(answerer->seen.last().startsWith(QStringLiteral("Save image | ")));
        } else {
            QVERIFY(preview->close());
        }
    }

    void undoAndRedoKeysWorkAnywhereInTheWindow()
    {
        showPreview();
        drawBox(QPointF(20, 20), QPointF(120, 100));
        canvas()->deselectItems();
        // The flattened picture with the box, kept to compare with what the redo brings back.
        const QImage boxShown = preview->getFinalPixmap().toImage();
        // The keys pressed on another part of the window.
        formatBox()->setFocus();
        // The combo box has the focus and gets the keys, so this works only if the shortcuts
        // belong to the window and not to the canvas alone.
        QTest::keyClick(formatBox(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(annotations().isEmpty());
        // waitForScene() returns an empty string once the screen shows the given picture and a
        // description of the difference otherwise, so comparing with an empty string puts the
        // difference into the failure message.
        QCOMPARE(ShownPixels::waitForScene(canvas(), pattern()), QString());
        QTest::keyClick(formatBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(annotations().size(), 1);
        QCOMPARE(ShownPixels::waitForScene(canvas(), boxShown), QString());

        // In the name line they undo its typing, not the picture's edits.
        nameLine()->setFocus();
        nameLine()->clear();
        QTest::keyClicks(nameLine(), QStringLiteral("shot"));
        QTest::keyClick(nameLine(), Qt::Key_Z, Qt::ControlModifier);
        // How much of the typing one undo takes back is left open; it is enough that the text is
        // no longer complete.
        QVERIFY(nameLine()->text() != QLatin1String("shot"));
        // The box is still there, so the key did not also undo the drawing.
        QCOMPARE(annotations().size(), 1);
    }

    void cancelInTheCloseQuestionKeepsTheSelectionAndTheTyping()
    {
        showPreview();
        drawBox(QPointF(20, 20), QPointF(120, 100));
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("textBtn")), Qt::LeftButton);
        InputDriver::forScene(canvas()).drag(QPointF(290, 190), QPointF(150, 130));
        canvas()->deselectItems();
        useDefaultLocation(dir->path());
        clickSave();
        // An edit since the save, the box staying selected.
        InputDriver::forScene(canvas()).click(QPointF(20, 60));
        // Moves the selected box with the keyboard, which makes the picture modified again and
        // keeps the selection.
        QTest::keyClick(canvas(), Qt::Key_Right);
        QVERIFY(firstAnnotation()->isSelected());
        // A compositing window manager shows the window's paint a frame or more later.
        const QImage selected = ShownPixels::scenePainted(canvas());
        QCOMPARE(ShownPixels::waitForScene(canvas(), selected), QString());
        // Asking changes nothing on screen.
        QVERIFY(preview->isImageModified());
        // isImageModified() was just called; finding out whether there is something to save must
        // not flatten the picture and lose the selection.
        QVERIFY(firstAnnotation()->isSelected());
        QCOMPARE(ShownPixels::waitForScene(canvas(), selected), QString());

        answerer->expectButton(QStringLiteral("Cancel"));
        // The question was shown and cancelled, and the selection and the pixels must be as
        // before.
        QVERIFY(!preview->close());
        QVERIFY(firstAnnotation()->isSelected());
        QCOMPARE(ShownPixels::waitForScene(canvas(), selected), QString());

        // The same with a text being typed: the cursor stays and the typing goes on.
        typeIntoTextBox(QStringLiteral("ab"));
        auto textBox = qobject_cast<BoxTextGraphicsItem *>(annotations().last());
        QVERIFY(textBox);
        // Answered as a user does, from the active question: a window manager
        // gives the focus back to the editor only from a question it activated.
        answerer->expectKey(QStringLiteral("Escape"));
        QVERIFY(!preview->close());
        // The focus returns some time after the question has closed, so it is awaited before more
        // is typed.
        QTRY_VERIFY(textBox->textItem()->hasFocus());
        QTest::keyClicks(canvas(), QStringLiteral("c"));
        // The new letter is added at the cursor's old place, after "ab", which shows that the
        // cursor was kept as well.
        QCOMPARE(textBox->textItem()->toPlainText(), QStringLiteral("abc"));
        // Ending the typing makes it one edit, undone at once.
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("arrowBtn")), Qt::LeftButton);
        // The letters typed before and after the question form a single edit: one undo takes the
        // text from "abc" back to nothing.
        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textBox->textItem()->toPlainText(), QString());
    }

    void newImageReplacesAfterAsking_data()
    {
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<bool>("defaultLocation");
        // The answers to all the dialogs in turn, in the notation of expectAnswers(): a button's
        // text, a key after "key:", or "reject" for the folder prompt.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("saved image is replaced without asking") << true << true << QStringList() << true << true;
        QTest::newRow("Discard replaces") << false << false << steps({"Discard"}) << false << true;
        QTest::newRow("Save writes, then replaces") << false << true << steps({"Save"}) << true << true;
        QTest::newRow("Enter saves, then replaces") << false << true << steps({"key:Return"}) << true << true;
        // Three dialogs: the question, the folder prompt that is rejected, and the question again.
        // A failed save thus neither loses the picture nor silently drops the new one.
        QTest::newRow("a cancelled save asks again") << false << false << steps({"Save", "reject", "Discard"}) << false << true;
        QTest::newRow("Esc keeps the picture") << false << false << steps({"key:Escape"}) << false << false;
        QTest::newRow("Cancel keeps the picture") << false << false << steps({"Cancel"}) << false << false;
        QTest::newRow("Cancel after a cancelled save keeps the picture") << false << false << steps({"Save", "reject", "key:Escape"}) << false << false;
    }
    void newImageReplacesAfterAsking()
    {
        QFETCH(bool, savedFirst);
        QFETCH(bool, defaultLocation);
        QFETCH(QStringList, answers);
        QFETCH(bool, written);
        QFETCH(bool, replaced);
        showPreview();
        drawBox(QPointF(50, 50), QPointF(150, 150));
        canvas()->deselectItems();
        if (defaultLocation) {
            useDefaultLocation(dir->path());
        }
        nameLine()->setText(QStringLiteral("first"));
        if (savedFirst) {
            clickSave();
        }
        // Taken before the new picture is offered, as the reference for the rows that keep the old
        // one. The items were deselected above, so the canvas shows the same as the flattened
        // picture.
        const QImage annotated = preview->getFinalPixmap().toImage();
        QCOMPARE(ShownPixels::waitForScene(canvas(), annotated), QString());

        expectAnswers(answers);
        const int dialogsBefore = answerer->seen.size();
        // setPixmap() asks its questions while it runs and returns whether the new picture was
        // taken.
        QCOMPARE(preview->setPixmap(QPixmap::fromImage(pattern(100))), replaced);
        QCOMPARE(answerer->seen.size() - dialogsBefore, answers.size());
        for (int i = dialogsBefore; i < answerer->seen.size(); ++i) {
            // The folder prompt is among the dialogs seen in the rows where Save has no default
            // location; its text is not the question's, so it is passed over.
            if (!answerer->seen.at(i).startsWith(QLatin1String("Save Image Into Folder"))) {
                // It says what each answer does to each picture.
                QCOMPARE(answerer->seen.at(i),
                         QStringLiteral("Save image | <qt><p>A new picture is to replace the current one, which is not saved.</p>"
                                        "<p><b>Save</b> saves the current picture, then shows the new one.<br/>"
                                        "<b>Discard</b> throws the current picture and its annotations away and shows the new one.<br/>"
                                        "<b>Cancel</b> keeps the current picture and drops the new one.</p></qt>"));
            }
        }
        QCOMPARE(QFile::exists(dir->filePath(QStringLiteral("first.png"))), written);
        if (replaced) {
            // The annotations belonged to the old picture and must go with it.
            QVERIFY(annotations().isEmpty());
            QVERIFY(preview->getFinalPixmap().toImage().convertToFormat(QImage::Format_RGB32) == pattern(100));
            // The new picture has not been saved yet, even if the old one was.
            QVERIFY(preview->isImageModified());
            // The name "first" must not carry over, or the next save would go to the old picture's
            // file; a fresh screen name is proposed instead.
            QVERIFY(nameLine()->text().startsWith(QStringLiteral("screen_")));
            QCOMPARE(ShownPixels::waitForScene(canvas(), pattern(100)), QString());
        } else {
            // The picture, its box and its name as they were, still unsaved.
            QCOMPARE(annotations().size(), 1);
            QVERIFY(preview->getFinalPixmap().toImage() == annotated);
            QVERIFY(preview->isImageModified());
            QCOMPARE(nameLine()->text(), QStringLiteral("first"));
            QCOMPARE(ShownPixels::waitForScene(canvas(), annotated), QString());
            // Keeping the picture must also keep it protected: closing still asks.
            answerer->expectButton(QStringLiteral("Cancel"));
            QVERIFY(!preview->close());
        }
    }

    // A text box near the bottom grows beyond the picture with a larger font:
    // the canvas lets the user scroll to it and reach its lower handles, shows
    // the part outside veiled, and saves the picture as it shows on the picture.
    void textGrownBeyondThePictureStaysReachable()
    {
        showPreview();
        useDefaultLocation(dir->path());
        nameLine()->setText(QStringLiteral("beyond"));
        clickButton(QStringLiteral("textBtn"));
        // The box ends at y = 170 on a picture 200 high, so little growth is needed to push it
        // over the lower edge.
        xdotoolDrag(QPointF(20, 120), QPointF(200, 170));
        QTRY_COMPARE(annotations().size(), 1);
        auto textBox = qobject_cast<BoxTextGraphicsItem *>(annotations().first());
        QVERIFY(textBox);
        QTRY_VERIFY(textBox->textItem()->hasFocus());
        for (const char *line : {"one", "two", "three"}) {
            // Presses Return before each line but the first; the first is the one that begins with
            // an o, while "two" and "three" begin with a t.
            if (line[0] != 'o') {
                Xdotool::key(QStringLiteral("Return"));
            }
            Xdotool::run({QStringLiteral("type"), QString::fromLatin1(line)});
        }
        QTRY_COMPARE(textBox->textItem()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
        // The outline clicked selects the box; the font dialog gives it a larger font.
        Xdotool::click(globalAt(QPointF(20, 145)));
        // Clicking the outline ends the typing and selects the box, so the font chosen next
        // applies to the whole box.
        QTRY_VERIFY(textBox->isSelected());
        // Queued before the font button is clicked, since the dialog blocks. It sets 30 points and
        // accepts the dialog without touching its buttons.
        answerer->expect([](QWidget *dialog) {
            auto chooser = dialog->findChild<KFontChooser *>();
            QVERIFY(chooser);
            QFont font = chooser->font();
            font.setPointSize(30);
            chooser->setFont(font);
            qobject_cast<QDialog *>(dialog)->accept();
        });
        clickButton(QStringLiteral("formatTextBtn"));
        QTRY_VERIFY(answerer->allAnswered());
        // The box grows with its text; more than 40 pixels beyond the picture leaves enough room
        // for the handle and the pixel checks below.
        QTRY_VERIFY(textBox->sceneBoundingRect().bottom() > imageSize.height() + 40);
        QVERIFY(textBox->isSelected());

        // The lower right handle lies beyond the picture; the canvas scrolls to it.
        HandleGraphicsItem *corner = nullptr;
        const auto handles = textBox->handles();
        for (HandleGraphicsItem *handle : handles) {
            const QPointF at = handle->sceneBoundingRect().center();
            // Takes the handle with the largest sum of x and y, which is the lower right one. Of
            // (200, 250) and (20, 250) the first wins with 450 against 270.
            if (!corner || at.x() + at.y() > corner->sceneBoundingRect().center().x() + corner->sceneBoundingRect().center().y()) {
                corner = handle;
            }
        }
        QVERIFY(corner && corner->isVisible());
        QVERIFY(corner->sceneBoundingRect().top() > imageSize.height());
        // The handle counts as shown when its centre lies at least four pixels inside the
        // viewport, so that the mouse can really grab it.
        const auto handleShown = [&] {
            return canvas()->viewport()->rect().adjusted(4, 4, -4, -4).contains(canvas()->mapFromScene(corner->sceneBoundingRect().center()));
        };
        // Button 5 is the wheel turned down on X11. The pointer is moved to the middle of the
        // canvas each time, as the wheel acts on what lies under it. The loop stops as soon as the
        // handle is in view and gives up after 40 turns.
        for (int i = 0; i < 40 && !handleShown(); ++i) {
            Xdotool::run({QStringLiteral("mousemove"),
                          QString::number(canvasCentre().x()),
                          QString::number(canvasCentre().y()),
                          QStringLiteral("click"),
                          QStringLiteral("5")});
            QTest::qWait(20);
        }
        QVERIFY(handleShown());
        const QRectF before = textBox->sceneBoundingRect();
        const QPointF grip = corner->sceneBoundingRect().center();
        // Pulls the corner 40 pixels to the right with no change in height.
        xdotoolDrag(grip, grip + QPointF(40, 0));
        // The width must have grown by those 40 pixels, give or take 2 for the rounding between
        // scene and screen.
        QTRY_VERIFY(qAbs(textBox->sceneBoundingRect().width() - before.width() - 40) <= 2);

        // Beyond the picture the box's white shows veiled; on it, white.
        const QRectF box = textBox->sceneBoundingRect();
        // Twelve pixels in from the right side, past the short lines of text, so the samples hit
        // the box's plain white filling.
        const qreal fillX = box.right() - 12;
        const QPointF outside(fillX, imageSize.height() + 10);
        const QPointF inside(fillX, imageSize.height() - 10);
        // Reads a single pixel from the screen, because the veil is drawn by the view and is not
        // part of the box.
        const auto shownAt = [this](const QPointF &scenePoint) {
            const QPoint at = globalAt(scenePoint);
            return QColor(canvas()->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0));
        };
        // The white filling must look grey out here; it may differ by 3 from the expected level.
        // Equal red and green in the next check rule out a tint.
        QTRY_VERIFY(qAbs(shownAt(outside).red() - 208) <= 3);
        QCOMPARE(shownAt(outside).green(), shownAt(outside).red());
        QCOMPARE(shownAt(inside), QColor(Qt::white));

        // Saved: the picture's rectangle, as the picture shows it.
        clickSave();
        const QString path = dir->filePath(QStringLiteral("beyond.png"));
        QVERIFY(QFile::exists(path));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        // The part of the box beyond the edge does not enlarge the saved picture.
        QCOMPARE(saved.size(), imageSize);
        // On the picture the filling is saved as white, so the veil did not get into the file.
        QCOMPARE(saved.pixelColor(inside.toPoint()), QColor(Qt::white));
        // The deselected box's handles give their room back: the view may scroll meanwhile.
        QString difference;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // The part of the picture in view, in viewport coordinates. After
                         // scrolling this may be just its lower rows, so the comparison is limited
                         // to them.
                         const QRect pictureShown = QRect(canvas()->mapFromScene(QPointF(0, 0)), imageSize) & canvas()->viewport()->rect();
                         // While 20 rows or fewer are in view, too little can be compared; the
                         // view is still settling and the check is tried again.
                         if (pictureShown.height() <= 20) {
                             difference = QStringLiteral("%1 rows of the picture shown").arg(pictureShown.height());
                             return false;
                         }
                         const QPoint origin = canvas()->viewport()->mapToGlobal(pictureShown.topLeft());
                         // The picture's corner is the scene's origin, so scene coordinates serve
                         // directly as positions in the saved file.
                         const QRect inPicture(canvas()->mapToScene(pictureShown.topLeft()).toPoint(), pictureShown.size());
                         const QImage shown = canvas()
                                                  ->screen()
                                                  ->grabWindow(0, origin.x(), origin.y(), pictureShown.width(), pictureShown.height())
                                                  .toImage()
                                                  .convertToFormat(QImage::Format_RGB32);
                         difference = ShownPixels::firstDifference(shown, saved.copy(inPicture));
                         return difference.isEmpty();
                     },
                     3000),
                 qPrintable(difference));

        // Moved up by its outline, the box lies on the picture; the view is the picture's again.
        const QPointF outline(box.left() + 2, box.top() + 40);
        // The point to grab must be in view, or the drag would begin outside the canvas.
        QVERIFY(canvas()->viewport()->rect().contains(canvas()->mapFromScene(outline)));
        // Moves the box up far enough for its lower edge to end 6 pixels above the picture's: with
        // the edge at 260 the way is 260 - 200 + 6 = 66, which leads to 194.
        xdotoolDrag(outline, outline - QPointF(0, box.bottom() - imageSize.height() + 6));
        QTRY_VERIFY(QRectF(QPointF(0, 0), imageSize).contains(textBox->sceneBoundingRect()));
        canvas()->deselectItems();
        // With no item beyond the picture and no handles shown, the scrollable area shrinks back
        // to the picture itself.
        QTRY_COMPARE(canvas()->sceneRect(), QRectF(QPointF(0, 0), imageSize));
        // The second save goes to the same name, so this time the question about the existing file
        // comes.
        answerer->expectButton(QStringLiteral("Overwrite"));
        clickSave();
        const QImage whole = QImage(path).convertToFormat(QImage::Format_RGB32);
        // The moved box must have changed the file; otherwise the comparison with the screen would
        // be made against the first save.
        QVERIFY(whole != saved);
        QCOMPARE(ShownPixels::waitForScene(canvas(), whole), QString());
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        // A part of the text the user must see; where the system refuses the write, it is the
        // system's own reason.
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing"
                                        << "does not exist";
        QTest::newRow("a file where the folder should be") << "file"
                                                           << "is a file, not a folder";
        QTest::newRow("folder without write permission") << "locked"
                                                         << "Permission denied";
        QTest::newRow("read-only file system") << "readonly"
                                               << "is not writable";
        QTest::newRow("full file system") << "full"
                                          << "No space left on device";
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString target = dir->filePath(QStringLiteral("target"));
        // A real picture unlike the editor's, so both a replaced and a truncated file would be
        // noticed.
        const QByteArray old = encoded(pattern(50), "png");
        if (kind == QLatin1String("missing")) {
            // Nothing there.
        } else if (kind == QLatin1String("file")) {
            QVERIFY(writeFile(target, old));
        } else if (kind == QLatin1String("locked")) {
            // File permissions do not stop the superuser, so the folder would not be locked and
            // the save would succeed.
            if (geteuid() == 0) {
                QSKIP("the superuser writes into any folder; the read-only file system stands for it");
            }
            QVERIFY(QDir().mkpath(target));
            QVERIFY(writeFile(target + QStringLiteral("/shot.png"), old));
            // Reading and entering stay allowed while creating files does not, so the old picture
            // is found and asked about before the write fails.
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (!PrivateMounts::available()) {
            QSKIP("needs the superuser for a private mount namespace");
        } else {
            QVERIFY(QDir().mkpath(target));
            // The old picture is put in while the file system can still be written; it is made
            // read-only or filled up afterwards.
            QVERIFY(PrivateMounts::mountWithFile(target, 256, QStringLiteral("shot.png"), old));
            // Remembered so that the file system is unmounted at the end of the test.
            mounted = target;
            QVERIFY(kind == QLatin1String("readonly") ? PrivateMounts::makeReadOnly(target) : PrivateMounts::fill(target));
        }
        // Compared with the listing after the failed save, to show that no partial or temporary
        // file stays behind.
        const QStringList entriesBefore = folderEntries(target);

        showPreview();
        drawBox(QPointF(50, 50), QPointF(150, 150));
        useDefaultLocation(target);
        nameLine()->setText(QStringLiteral("shot"));
        // In these two rows the folder cannot be entered, so there is no shot.png to ask about and
        // the error is the first dialog.
        const bool noFolder = kind == QLatin1String("missing") || kind == QLatin1String("file");
        if (!noFolder) {
            answerer->expectButton(QStringLiteral("Overwrite"));
        }
        // Queued after the possible Overwrite, as the failure is reported once the user has agreed
        // to replace the file.
        answerer->expectButton(QStringLiteral("OK"));
        clickSave();
        const QString box = answerer->seen.last();
        QVERIFY2(box.startsWith(QStringLiteral("Unable to Save Image | Vistrel was unable to save the image to<br>%1/shot.png<br>").arg(target)),
                 qPrintable(box));
        QVERIFY2(box.contains(reason), qPrintable(box));
        QVERIFY(preview->isImageModified());
        QCOMPARE(folderEntries(target), entriesBefore);
        if (kind == QLatin1String("file")) {
            // Here the target itself is the old file, which must not have been replaced by a
            // folder or overwritten.
            QVERIFY(readFile(target) == old);
        } else if (!noFolder) {
            QVERIFY(readFile(target + QStringLiteral("/shot.png")) == old);
        }
        // Must come before cleanup(), where the temporary folder is removed; a mounted file system
        // cannot be deleted as a folder.
        if (!mounted.isEmpty()) {
            PrivateMounts::unmount(mounted);
            mounted.clear();
        }
        // Gives the locked folder its write permission back, without which the temporary folder
        // could not be emptied and removed.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    // Queues the answers to the coming dialogs: a button's text, or "reject".
    void expectAnswers(const QStringList &answers)
    {
        // Queues one answer for each entry, in order. An entry "key:Return" presses the key named
        // after the first four characters, "reject" closes the dialog without a button, and
        // anything else is taken as the text of a button.
        for (const QString &answer : answers) {
            if (answer.startsWith(QLatin1String("key:"))) {
                answerer->expectKey(answer.mid(4));
            } else if (answer == QLatin1String("reject")) {
                answerer->expect([](QWidget *dialog) {
                    qobject_cast<QDialog *>(dialog)->reject();
                });
            } else {
                answerer->expectButton(answer);
            }
        }
    }

    void showPreview()
    {
        // The editor is kept in the member, where the lookups below and cleanup() find it.
        preview = new SnapshotPreview(QPixmap::fromImage(pattern()));
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // Mouse and key events sent through the X server need a window that is on top and active,
        // so this goes before all of them.
        QVERIFY(Xdotool::activate(preview));
        // Placed: it can be active before Qt hears where the window manager put it.
        QTRY_VERIFY(preview->frameGeometry() != preview->geometry() && KWindowInfo(preview->winId(), NET::WMGeometry).geometry() == preview->geometry());
    }

    SnapshotCanvas *canvas() const
    {
        // Looked up anew at each call, so it is right for whichever editor the test has made. An
        // editor must exist.
        return preview->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    }

    KLineEdit *nameLine() const
    {
        return preview->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"));
    }

    QComboBox *formatBox() const
    {
        return preview->findChild<QComboBox *>(QStringLiteral("formatCmbBox"));
    }

    /// The annotation items, from the scene's own order.
    QList<QGraphicsObject *> annotations() const
    {
        QList<QGraphicsObject *> result;
        // Ascending order goes from the bottom of the stack to the top, so first() is the lowest
        // annotation and last() the topmost one, which is the newest as long as nothing was
        // restacked.
        const auto items = canvas()->scene()->items(Qt::AscendingOrder);
        for (QGraphicsItem *item : items) {
            // Child items such as an annotation's own parts have a parent and are left out, as are
            // items that are not annotations, like the picture.
            if (!item->parentItem() && item->toGraphicsObject() && item->toGraphicsObject()->inherits("VistrelGraphicsItem")) {
                result << item->toGraphicsObject();
            }
        }
        return result;
    }

    VistrelGraphicsItem *firstAnnotation() const
    {
        // The cast holds because annotations() lets through just objects that inherit this class.
        // The list must not be empty.
        return static_cast<VistrelGraphicsItem *>(annotations().first());
    }

    void selectFirst()
    {
        // Drops an existing selection first, so that the edit that follows acts on this item
        // alone.
        canvas()->deselectItems();
        firstAnnotation()->setSelected(true);
    }

    // Clicks into the text box and types, as the user does; the typing goes on.
    void typeIntoTextBox(const QString &text)
    {
        // Items take the focus only in the active window; a click of the user's activates it.
        QVERIFY(Xdotool::activate(preview));
        const auto items = annotations();
        for (QGraphicsObject *item : items) {
            if (auto textBox = qobject_cast<BoxTextGraphicsItem *>(item)) {
                // Clicks the middle of the text itself, since a click on the outline would select
                // the box instead of starting to type.
                InputDriver::forScene(canvas()).click(textBox->textItem()->sceneBoundingRect().center());
                QTest::keyClicks(canvas(), text);
                QVERIFY(textBox->textItem()->hasFocus());
                // Checks for the text as a part, because the box may hold earlier text.
                QVERIFY(textBox->textItem()->toPlainText().contains(text));
            }
        }
    }

    void drawBox(const QPointF &from, const QPointF &to)
    {
        // Sends the click and the drag within the program, so the box is there when this returns.
        // Choosing the tool each time makes the helper independent of what was used before.
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("boxBtn")), Qt::LeftButton);
        InputDriver::forScene(canvas()).drag(from, to);
    }

    // A real click through the X server, at the button's place on the screen. Its effect comes
    // later, so callers wait for the result with QTRY_VERIFY; the short pause alone does not
    // guarantee it. The lookup finds push buttons, not tool buttons such as zoomBtn.
    void clickButton(const QString &name)
    {
        auto button = preview->findChild<QPushButton *>(name);
        Xdotool::click(button->mapToGlobal(button->rect().center()));
        QTest::qWait(50);
    }

    /// The screen position of a scene point.
    QPoint globalAt(const QPointF &scenePoint) const
    {
        // Follows the view's present scrolling, so a position worked out before the canvas
        // scrolled is no longer right.
        return canvas()->viewport()->mapToGlobal(canvas()->mapFromScene(scenePoint));
    }

    QPoint canvasCentre() const
    {
        return canvas()->viewport()->mapToGlobal(canvas()->viewport()->rect().center());
    }

    /// A drag on the canvas between two scene points.
    void xdotoolDrag(const QPointF &from, const QPointF &to)
    {
        const auto global = [this](const QPointF &scenePoint) {
            const QPoint at = globalAt(scenePoint);
            return QStringList{QString::number(at.x()), QString::number(at.y())};
        };
        // The button goes down at the start, the pointer passes the midpoint and the button goes
        // up at the end. The stop in between gives the canvas a movement with the button held:
        // from (20, 120) to (200, 170) it lies at (110, 145).
        Xdotool::run(QStringList{QStringLiteral("mousemove")} + global(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
        Xdotool::run(QStringList{QStringLiteral("mousemove")} + global((from + to) / 2));
        Xdotool::run(QStringList{QStringLiteral("mousemove")} + global(to) + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
        QTest::qWait(50);
    }

    void useDefaultLocation(const QString &path)
    {
        // Keeps the folder prompt away; a row that leaves this out gets the prompt when it saves.
        Settings::self()->setDontAskSaveLocation(true);
        // Stored as a file URL, in which special characters of the path are handled by QUrl; plain
        // paths have a test of their own.
        Settings::self()->setDefaultSaveLocationUrl(QUrl::fromLocalFile(path).toString());
    }

    void clickSave()
    {
        // The click is delivered directly and handled before this returns, including the dialogs
        // it raises. Answers must therefore be queued beforehand, and the file can be checked
        // right after.
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
    }

    QList<QByteArray> notificationLines() const
    {
        QList<QByteArray> lines = readFile(qEnvironmentVariable("VISTREL_TEST_NOTIFICATIONS")).split('\n');
        // The log has one record to a line, so splitting at the newlines leaves an empty piece
        // after the last; it must not count as a record.
        lines.removeAll(QByteArray());
        return lines;
    }

    // Becomes null by itself when the editor is deleted, whether by a test or by cleanup().
    QPointer<SnapshotPreview> preview;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ModalDialogAnswerer> answerer;
    // The folder on which failedWriteKeepsTheOldFile() has mounted a file system, and empty when
    // there is none.
    QString mounted;
};

// Written out in place of QTEST_MAIN because the mount namespace and the environment have to be
// set up before the QApplication exists.
int main(int argc, char **argv)
{
    // Before any thread exists.
    PrivateMounts::enter();
    // The pseudo-translation's catalogue is found where the translations are.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Puts the test catalogue's folder before the usual ones. If the variable is unset or empty,
    // the standard folders are named here, since setting it to the test's folder alone would hide
    // the system's own data.
    qputenv("XDG_DATA_DIRS", VISTREL_TEST_CATALOGUE "/share:" + (dataDirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : dataDirs));
    QApplication app(argc, argv);
    SnapshotPreviewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "snapshotpreviewtest.moc"
