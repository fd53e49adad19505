// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// PNG files written in bands on several threads: read back by the image
// reader (libpng), every pixel, the resolution and the texts; about as small
// as the image writer's own.

#include "parallelpng.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace
{
/// Something like a screen: flat areas, gradients, text and a little noise.
QImage screenLike(const QSize &size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(QColor(40, 70, 120));
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(200, 220, 240));
    gradient.setColorAt(1, QColor(20, 40, 60));
    // The gradient covers the upper half and the flat fill stays visible below. With a height of 1
    // the half is 0 rows, which leaves the fill alone.
    painter.fillRect(QRect(QPoint(0, 0), QSize(size.width(), size.height() / 2)), gradient);
    painter.setPen(Qt::black);
    for (int y = 20; y < size.height(); y += 18) {
        painter.drawText(10, y, QStringLiteral("Line %1 of some text, 0123456789 and more").arg(y));
    }
    // Ended before setPixel() changes the image, so that no painter is still active on it.
    painter.end();
    // A fixed seed gives the same noise on every run, which keeps the size comparison repeatable.
    QRandomGenerator random(3);
    // One pixel in 5000, rounded down: 414 for 1920 x 1080, none for a single pixel.
    for (int i = 0; i < size.width() * size.height() / 5000; ++i) {
        image.setPixel(random.bounded(size.width()), random.bounded(size.height()), random.generate() | 0xff000000u);
    }
    return image;
}

// Alpha changes along rows and columns and wraps at 256, so (37, 0) gets 259 % 256 = 3. Colours
// stay as drawn even where alpha is 0.
QImage withAlpha(const QSize &size)
{
    QImage image = screenLike(size, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), (x * 7 + y * 3) % 256);
        }
    }
    return image;
}

// The yardstick for the file size: Qt's writer with its default settings.
QByteArray writerPng(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return buffer.data();
}
}

// The encoder is seen only through the bytes it returns. How rows are split stays hidden, so the
// pictures vary in shape and format to reach the edge cases.
class ParallelPngTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readBackPixelForPixel_data()
    {
        QTest::addColumn<QImage>("image");

        QTest::newRow("a 4K screen, opaque") << screenLike(QSize(3840, 2160), QImage::Format_RGB32);
        // 997 is a prime number, so no band height between 1 and 997 divides the rows evenly.
        QTest::newRow("rows not shared out evenly") << screenLike(QSize(1001, 997), QImage::Format_RGB32);
        QTest::newRow("alpha channel") << withAlpha(QSize(640, 480));
        QTest::newRow("premultiplied alpha") << withAlpha(QSize(640, 480)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("another opaque format") << screenLike(QSize(500, 300), QImage::Format_RGB888);
        QTest::newRow("fewer rows than a band") << screenLike(QSize(3000, 3), QImage::Format_RGB32);
        QTest::newRow("one column") << screenLike(QSize(1, 700), QImage::Format_RGB32);
        QTest::newRow("one pixel") << screenLike(QSize(1, 1), QImage::Format_RGB32);
    }

    void readBackPixelForPixel()
    {
        QFETCH(QImage, image);
        const QByteArray png = ParallelPng::encode(image);
        QBuffer buffer;
        buffer.setData(png);
        // The buffer is not opened here because QImageReader opens a closed device for reading
        // itself.
        QImageReader reader(&buffer, "png");
        const QImage read = reader.read();
        // A null image would make the checks below fail without a cause, so the reader's own
        // message is given first.
        QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(read.size(), image.size());
        // An opaque picture must not gain an alpha channel, nor a translucent one lose it.
        QCOMPARE(read.hasAlphaChannel(), image.hasAlphaChannel());
        // The reader's format can differ from the source's, such as for three bytes a pixel, and
        // QImage's equality compares formats too.
        const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QVERIFY(read.convertToFormat(format) == image.convertToFormat(format));
    }

    // The two resolutions differ so that swapped axes would show. PNG stores whole pixels per
    // metre, the unit QImage uses, so the values come back without rounding.
    void resolutionAndTextsAreKept()
    {
        QImage image = screenLike(QSize(200, 150), QImage::Format_RGB32);
        image.setDotsPerMeterX(5905);
        image.setDotsPerMeterY(3780);
        image.setText(QStringLiteral("Software"), QStringLiteral("Vistrel"));
        const QImage read = QImage::fromData(ParallelPng::encode(image), "png");
        QCOMPARE(read.dotsPerMeterX(), 5905);
        QCOMPARE(read.dotsPerMeterY(), 3780);
        QCOMPARE(read.text(QStringLiteral("Software")), QStringLiteral("Vistrel"));
    }

    void aboutAsSmallAsTheImageWriters()
    {
        // Rows left unfiltered or compressed weakly make the file markedly larger.
        const QImage image = screenLike(QSize(1920, 1080), QImage::Format_RGB32);
        const qint64 own = ParallelPng::encode(image).size();
        const qint64 writer = writerPng(image).size();
        // Up to 5 percent more is allowed: 200000 bytes from the writer permit 210000. The
        // multiplication comes first, as 105 / 100 alone would be 1 in whole numbers.
        QVERIFY2(own <= writer * 105 / 100, qPrintable(QStringLiteral("%1 bytes, the image writer %2").arg(own).arg(writer)));
    }

    // A null image has no size to put into a header, so the result is an empty array rather than a
    // PNG without pixels.
    void nullImageGivesNothing()
    {
        QVERIFY(ParallelPng::encode(QImage()).isEmpty());
    }
};

// Drawing text needs fonts and with them a GUI application, not just a core one.
QTEST_MAIN(ParallelPngTest)

#include "parallelpngtest.moc"
