// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graypicture.h"
#include "desktopgrab.h"
#include "grabbertestutil.h"
#include "testwindow.h"

#include <QPainter>
#include <QTest>

using namespace GrabberTestUtil;

namespace
{
// Checks GrayPicture's combined greying and veiling against the same result made in two plain
// steps with QPainter. composed() builds that reference, and everyColour() supplies pictures that
// cover the whole 24-bit range. One group of rows compares whole pictures in several formats, the
// other compares a part written into a larger target, including what must stay untouched. The
// comparisons allow no difference at all, so rounding has to match QPainter's exactly. This veil
// is black with alpha 160, which turns white into 255 - 160 = 95.
const QColor veil(0, 0, 0, 160);

// The grey copy painted, then the veil filled over it, both through QPainter.
QImage composed(const QImage &picture, const QColor &color)
{
    QImage result(picture.size(), QImage::Format_RGB32);
    // Painting covers the whole picture; a pixel that was missed would stand out in magenta.
    result.fill(Qt::magenta);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_Grayscale8));
    painter.fillRect(result.rect(), color);
    return result;
}

// Every 24-bit colour once.
QImage everyColour()
{
    // 4096 times 4096 is 2 to the power of 24. The row gives the upper 12 bits and the column the
    // lower 12, so x 5 in row 1 holds 0x001005. At four bytes a pixel the image takes 64 MiB.
    QImage image(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = 0xff000000u | (uint(y) << 12) | uint(x);
        }
    }
    return image;
}
}

class GrayPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void veiledEqualsTheGreyCopyWithTheVeilPainted_data();
    void veiledEqualsTheGreyCopyWithTheVeilPainted();
    void veilIntoWritesOnlyThePartAtItsPlace_data();
    void veilIntoWritesOnlyThePartAtItsPlace();
    void keepsTheDevicePixelRatio();
    void nullPictureGivesNull();
};

void GrayPictureTest::veiledEqualsTheGreyCopyWithTheVeilPainted_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QColor>("color");

    TestWindow red(Qt::red, QRect(300, 200, 400, 300), QStringLiteral("red"));
    TestWindow blue(QColor(20, 90, 240), QRect(900, 500, 300, 200), QStringLiteral("blue"));
    QVERIFY(red.showManaged());
    QVERIFY(blue.showManaged());
    // Kept in the format the grab delivers, unlike desktopNow(), which converts to RGB32.
    const QImage desktop = DesktopGrab::grabDesktop().toImage();
    QVERIFY(!desktop.isNull());
    QTest::newRow("grabbed desktop") << desktop << veil;
    QTest::newRow("every colour") << everyColour() << veil;
    // A black veil leaves all three channels equal and would hide a mix-up between them. This one
    // turns black into about 12 red, 0 green and 60 blue.
    QTest::newRow("every colour, other veil") << everyColour() << QColor(40, 0, 200, 77);
    // Not a multiple of the rows done at a time.
    QTest::newRow("odd size, 24-bit") << everyColour().copy(17, 1000, 999, 333).convertToFormat(QImage::Format_RGB888) << veil;
    // The pixels come from an RGB32 picture, so each has alpha 255; what differs in this row is
    // the format.
    QTest::newRow("with alpha") << everyColour().copy(0, 0, 640, 480).convertToFormat(QImage::Format_ARGB32) << veil;
}

void GrayPictureTest::veiledEqualsTheGreyCopyWithTheVeilPainted()
{
    QFETCH(QImage, picture);
    QFETCH(QColor, color);
    const QImage veiled = GrayPicture::veiled(picture, color);
    QCOMPARE(veiled.format(), QImage::Format_RGB32);
    QCOMPARE(veiled.size(), picture.size());
    QCOMPARE(differingPixels(veiled, composed(picture, color)), 0);
}

void GrayPictureTest::veilIntoWritesOnlyThePartAtItsPlace_data()
{
    QTest::addColumn<bool>("fromGrey");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("targetSize");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRect>("written");
    const QSize picture(640, 480);
    const QSize target(400, 200);
    // Large enough to be worked on in stripes on several threads.
    const QSize screen(3840, 2160);
    // Both kinds of input have to give the same pixels, so each case runs once with the grey copy
    // and once with the colour picture.
    for (const bool fromGrey : {true, false}) {
        const char *from = fromGrey ? "grey copy" : "colour picture";
        QTest::addRow("%s, inside both", from) << fromGrey << picture << target << QRect(100, 50, 70, 40) << QPoint(10, 20) << QRect(10, 20, 70, 40);
        QTest::addRow("%s, past the target's edge", from)
            << fromGrey << picture << target << QRect(0, 0, 300, 100) << QPoint(250, 150) << QRect(250, 150, 150, 50);
        // From (600, 440) a picture of 640 by 480 has only 40 by 40 pixels left of the 100 by 100
        // asked for.
        QTest::addRow("%s, past the picture's edge", from) << fromGrey << picture << target << QRect(600, 440, 100, 100) << QPoint(0, 0) << QRect(0, 0, 40, 40);
        QTest::addRow("%s, whole screen", from) << fromGrey << screen << screen << QRect(QPoint(0, 0), screen) << QPoint(0, 0) << QRect(QPoint(0, 0), screen);
        // Each edge cuts one direction: the picture leaves 3840 - 900 = 2940 columns, fewer than
        // the target's 2963, and the target leaves 1999 - 201 = 1798 rows, fewer than the
        // picture's 1860.
        QTest::addRow("%s, large, moved and past both edges", from)
            << fromGrey << screen << QSize(3000, 1999) << QRect(900, 300, 3000, 1900) << QPoint(37, 201) << QRect(37, 201, 2940, 1798);
    }
}

void GrayPictureTest::veilIntoWritesOnlyThePartAtItsPlace()
{
    QFETCH(bool, fromGrey);
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, targetSize);
    QFETCH(QRect, source);
    QFETCH(QPoint, at);
    QFETCH(QRect, written);
    const QImage picture = everyColour().copy(QRect(QPoint(0, 0), pictureSize));
    // The colour rows hand this picture to veilInto() without converting it, so its format must be
    // one that can be veiled directly.
    QVERIFY(GrayPicture::veilsDirectly(picture));
    QImage target(targetSize, QImage::Format_RGB32);
    // The black veil yields only greys, so magenta marks every pixel that was not written, and one
    // written outside the expected part shows up as a difference.
    target.fill(Qt::magenta);
    GrayPicture::veilInto(fromGrey ? GrayPicture::gray(picture) : picture, source, &target, at, GrayPicture::veilTable(veil));

    QImage expected(target.size(), QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    {
        // The inner block ends the painter before expected is read. The rows cut only at the right
        // and bottom, so the source's top-left corner always lands on the top-left of written.
        QPainter painter(&expected);
        painter.drawImage(written.topLeft(), composed(picture, veil), QRect(source.topLeft(), written.size()));
    }
    QCOMPARE(differingPixels(target, expected), 0);
}

void GrayPictureTest::keepsTheDevicePixelRatio()
{
    QImage picture = everyColour().copy(0, 0, 200, 100);
    // size() counts device pixels, so it stays 200 by 100 whatever the ratio; a lost ratio would
    // show only in the first comparison below.
    picture.setDevicePixelRatio(2.0);
    const QImage veiled = GrayPicture::veiled(picture, veil);
    QCOMPARE(veiled.devicePixelRatio(), 2.0);
    QCOMPARE(veiled.size(), picture.size());
}

void GrayPictureTest::nullPictureGivesNull()
{
    QVERIFY(GrayPicture::veiled(QImage(), veil).isNull());
}

QTEST_MAIN(GrayPictureTest)

#include "graypicturetest.moc"
