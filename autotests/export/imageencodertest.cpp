// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Pictures written as the program saves them come back as they were, through
// Qt's own reader; a device that cannot take them says why.

#include "imageencoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

namespace
{
// The picture is opaque and fully painted by the gradient. Text and the white area start 20 or
// more pixels in, so a 7 x 5 picture gets the gradient only.
QImage desktopLike(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(22, 40, 74));
    sky.setColorAt(1, QColor(90, 122, 170));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(20, 20, size.width() / 2, size.height() / 2), Qt::white);
    painter.setPen(Qt::black);
    for (int line = 0; line < 8; ++line) {
        painter.drawText(30, 40 + line * 14, QStringLiteral("Line %1 of some text 0123456789").arg(line));
    }
    return image;
}

// Alpha runs through all values and wraps: pixel (85, 0) has 255, (85, 1) has 256 % 256 = 0 but
// still the colour (83, 11, 86). Colours under full transparency have to survive as well.
QImage translucent()
{
    QImage image(97, 61, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba((x * 7) % 256, (y * 11) % 256, (x + y) % 256, (x * 3 + y) % 256));
        }
    }
    return image;
}

// A failed write gives an empty array, so callers can tell it from a picture by the size alone.
QByteArray encoded(const QImage &image, const QByteArray &format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ImageEncoder encoder(&buffer, format);
    return encoder.write(image) ? buffer.data() : QByteArray();
}

QImage decoded(const QByteArray &bytes, QByteArray *format = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader was given no format, so the one it reports comes from the bytes themselves.
    if (format) {
        *format = reader.format();
    }
    return reader.read();
}
}

class ImageEncoderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pngComesBackPixelForPixel_data();
    void pngComesBackPixelForPixel();
    void jpegIsWrittenAtQuality100();
    void deviceThatTakesNothingSaysWhy_data();
    void deviceThatTakesNothingSaysWhy();
};

void ImageEncoderTest::pngComesBackPixelForPixel_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("alpha");

    const QImage desktop = desktopLike(QSize(640, 400));
    QTest::newRow("desktop picture") << desktop << desktop << false;

    // The X server leaves the fourth byte of a screen pixel as it finds it.
    QImage garbage = desktop.copy();
    // Alpha differs from column to column, such as 260 & 0xff = 4 at x = 20, while the colours
    // stay. The expected picture is the untouched desktop, so none of this may reach the file.
    for (int y = 0; y < garbage.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(garbage.scanLine(y));
        for (int x = 0; x < garbage.width(); ++x) {
            line[x] = (line[x] & RGB_MASK) | (quint32((x * 13) & 0xff) << 24);
        }
    }
    QTest::newRow("screen pixels with any fourth byte") << garbage << desktop << false;

    QTest::newRow("transparent and translucent pixels") << translucent() << translucent() << true;
    // Premultiplying rounds colours and loses those under alpha 0, so the expected picture is
    // converted back from the premultiplied one, not taken from translucent().
    const QImage premultiplied = translucent().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("premultiplied alpha") << premultiplied << premultiplied.convertToFormat(QImage::Format_ARGB32) << true;

    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(qRgb(1, 2, 3));
    QTest::newRow("one pixel") << single << single << false;

    // Seven pixels of three bytes fill 21 bytes, but QImage pads each line to 24. Padding taken
    // for pixels would show here.
    const QImage odd = desktopLike(QSize(7, 5)).convertToFormat(QImage::Format_RGB888);
    QTest::newRow("odd size, three bytes a pixel") << odd << odd.convertToFormat(QImage::Format_RGB32) << false;

    const QImage grey = desktop.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("grey") << grey << grey.convertToFormat(QImage::Format_RGB32) << false;

    // The ratio changes only the logical size, 320 x 200; all 640 x 400 pixels are expected in the
    // file.
    QImage scaled = desktop.copy();
    scaled.setDevicePixelRatio(2.0);
    QTest::newRow("every device pixel at ratio 2") << scaled << desktop << false;
}

void ImageEncoderTest::pngComesBackPixelForPixel()
{
    QFETCH(QImage, image);
    QFETCH(QImage, expected);
    QFETCH(bool, alpha);

    const QByteArray png = encoded(image, "png");
    // Checked first because the next check reads byte 25: 8 bytes of signature, 4 of length, 4 of
    // chunk type, 4 each of width and height and 1 of bit depth come before the colour type. The
    // grey row has to be RGB there too.
    QVERIFY(!png.isEmpty());
    // Colour type 2 is RGB, 6 RGB with alpha.
    QCOMPARE(int(png.at(25)), alpha ? 6 : 2);
    QByteArray format;
    QImage back = decoded(png, &format);
    QCOMPARE(format, QByteArray("png"));
    QVERIFY(!back.isNull());
    // QImage's equality also compares formats, and the reader picks its own, so both sides are
    // brought to one format.
    back = back.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QImage want = expected.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QCOMPARE(back.size(), want.size());
    QCOMPARE(back, want);
}

// Equal bytes, not just similar pixels, are asked for: JPEG loses detail, so a comparison with the
// source could not pin down the quality. The upper-case "JPG" has to lead to the same output.
void ImageEncoderTest::jpegIsWrittenAtQuality100()
{
    const QImage desktop = desktopLike(QSize(320, 200));
    QBuffer reference;
    reference.open(QIODevice::WriteOnly);
    QImageWriter writer(&reference, "jpeg");
    writer.setQuality(100);
    QVERIFY(writer.write(desktop));
    QCOMPARE(encoded(desktop, "jpeg"), reference.data());
    QCOMPARE(encoded(desktop, "JPG"), reference.data());
}

void ImageEncoderTest::deviceThatTakesNothingSaysWhy_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("png");
    QTest::newRow("jpeg") << QByteArray("jpeg");
}

void ImageEncoderTest::deviceThatTakesNothingSaysWhy()
{
    QFETCH(QByteArray, format);
    QFile full(QStringLiteral("/dev/full"));
    // Every write to /dev/full fails for lack of space. Without buffering the failure comes with
    // the write itself instead of at a later flush.
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ImageEncoder encoder(&full, format);
    // The file is open for writing, so the encoder can learn of the full device only from write().
    QVERIFY(encoder.canWrite());
    QVERIFY(!encoder.write(desktopLike(QSize(640, 400))));
    QCOMPARE(encoder.errorString(), QStringLiteral("No space left on device"));

    // Here the open mode alone rules writing out, and canWrite() has to leave the reason behind
    // without any write being tried.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    ImageEncoder notWritable(&readOnly, format);
    QVERIFY(!notWritable.canWrite());
    QCOMPARE(notWritable.errorString(), QStringLiteral("Device not writable"));
}

QTEST_MAIN(ImageEncoderTest)

#include "imageencodertest.moc"
