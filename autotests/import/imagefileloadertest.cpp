// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefileloader.h"

#include "declaredsizepng.h"
#include "namedpipe.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace
{
// A picture whose neighbouring pixels differ. Its 120 x 80 size is repeated as a literal in
// loadsCompleteImages().
QImage pattern()
{
    QImage image(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only the product needs the modulo. Red ends at 119 * 2 = 238 and green at 79 * 3 =
            // 237, while 119 * 79 = 9401 is brought down to 185.
            image.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
        }
    }
    return image;
}

QByteArray encoded(const char *format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.setProgressiveScanWrite(progressive);
    writer.write(pattern());
    return buffer.data();
}

// Works on its own copy and keeps the length, so only the content is wrong, not the size. A range
// that reaches past the end is cut off there.
QByteArray corruptedAt(QByteArray data, int from, int count)
{
    for (int i = from; i < from + count && i < data.size(); ++i) {
        data[i] = char(0x55);
    }
    return data;
}
}

class ImageFileLoaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The pipe lies inside dir, so dir has to be valid first. The named pipe row of
        // refusesWhatCannotBeOpened_data() repeats this file name and must match it.
        pipe = std::make_unique<NamedPipe>(dir.filePath(QStringLiteral("pipe.png")));
        QVERIFY(pipe->isValid());
    }

    void loadsCompleteImages_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("png") << encoded("png");
        QTest::newRow("baseline jpeg") << encoded("jpeg");
        QTest::newRow("progressive jpeg with many scans") << encoded("jpeg", true);
        QTest::newRow("bmp") << encoded("bmp");
    }
    void loadsCompleteImages()
    {
        QFETCH(QByteArray, contents);
        // The name gets no suffix, so the format has to be found from the contents alone.
        const QString path = write(QStringLiteral("good"), contents);
        ImageFileLoader loader(path);
        QVERIFY2(loader.load(), qPrintable(loader.errorMessage()));
        QCOMPARE(loader.image().size(), QSize(120, 80));
        QVERIFY(loader.errorMessage().isEmpty());
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        const QByteArray png = encoded("png");
        const QByteArray jpeg = encoded("jpeg");
        QTest::newRow("text file") << QByteArray("just some words\n") << QStringLiteral("is not a valid image file");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("is not a valid image file");
        QTest::newRow("png cut in half") << png.left(png.size() / 2) << QStringLiteral("is not a valid image file");
        // A PNG end chunk carries no data and takes 12 bytes: four each for length, type and
        // checksum. The picture data before it stays whole.
        QTest::newRow("png without its end chunk") << png.left(png.size() - 12) << QStringLiteral("is not a valid image file");
        QTest::newRow("png with damaged picture data") << corruptedAt(png, png.size() / 2, 40) << QStringLiteral("is not a valid image file");
        QTest::newRow("jpeg cut in half") << jpeg.left(jpeg.size() / 2) << QStringLiteral("is damaged or incomplete");
        QTest::newRow("jpeg missing its last bytes") << jpeg.left(jpeg.size() - 2) << QStringLiteral("is damaged or incomplete");
        // Starts at 2 to spare the two bytes of the start marker. The file still passes for a jpeg
        // and is refused as damaged, not as something that is no image.
        QTest::newRow("jpeg with damaged headers") << corruptedAt(jpeg, 2, 200) << QStringLiteral("is damaged or incomplete");
        // The area is 10,000,000,000 pixels, which wraps to 1,410,065,408 in 32 bits. The message
        // must also name the declared sides.
        QTest::newRow("png declaring 100000 x 100000") << pngDeclaring(100000, 100000) << QStringLiteral("is too large to be opened: 100000 × 100000 pixels");
        // Just 400,000 pixels in all, so it is the length of one side that has to get it refused.
        QTest::newRow("png declaring one overlong side") << pngDeclaring(40000, 10) << QStringLiteral("is too large to be opened");
    }
    void refusesBadFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const QString path = write(QStringLiteral("bad"), contents);
        ImageFileLoader loader(path);
        QVERIFY(!loader.load());
        QVERIFY(loader.image().isNull());
        QVERIFY2(loader.errorMessage().contains(QStringLiteral("<b>%1</b>").arg(path)), qPrintable(loader.errorMessage()));
        QVERIFY2(loader.errorMessage().contains(reason), qPrintable(loader.errorMessage()));
    }

    void refusesWhatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << dir.filePath(QStringLiteral("missing.png")) << QStringLiteral("No such file or directory");
        QTest::newRow("folder") << dir.path() << QStringLiteral("it is a folder");
        // Nothing writes to it: opening it for reading must not wait.
        QTest::newRow("named pipe") << dir.filePath(QStringLiteral("pipe.png")) << QStringLiteral("it is a named pipe, not a file");
        // Reading it would never reach an end, so it has to be turned down for what it is, not for
        // its contents.
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("it is a device, not a file");
    }
    void refusesWhatCannotBeOpened()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        ImageFileLoader loader(path);
        QVERIFY(!loader.load());
        QVERIFY2(loader.errorMessage().startsWith(QStringLiteral("Could not read <b>%1</b>: ").arg(path)), qPrintable(loader.errorMessage()));
        QVERIFY2(loader.errorMessage().contains(reason), qPrintable(loader.errorMessage()));
    }

    void refusesFileWithoutReadPermission()
    {
        // Permission bits do not stop the superuser from reading, so the load would succeed and
        // the test fail for no fault of the loader.
        if (geteuid() == 0) {
            QSKIP("the superuser reads any file");
        }
        const QString path = write(QStringLiteral("locked"), encoded("png"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        ImageFileLoader loader(path);
        QVERIFY(!loader.load());
        QVERIFY2(loader.errorMessage().contains(QStringLiteral("Permission denied")), qPrintable(loader.errorMessage()));
    }

    void jpegStructureCheck_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("complete");
        const QByteArray jpeg = encoded("jpeg");
        QTest::newRow("whole file") << jpeg << true;
        // The end marker is cut off and put back with two extra 0xff bytes in front, which JPEG
        // permits as fill before any marker.
        QTest::newRow("fill bytes before the end marker") << jpeg.left(jpeg.size() - 2) + QByteArray("\xff\xff\xff\xd9", 4) << true;
        QTest::newRow("trailing data after the end marker") << jpeg + QByteArray("trailer") << true;
        QTest::newRow("only the start marker") << QByteArray("\xff\xd8", 2) << false;
        QTest::newRow("no start marker") << jpeg.mid(2) << false;
        QTest::newRow("cut inside the headers") << jpeg.left(100) << false;
        QTest::newRow("cut inside the scan") << jpeg.left(jpeg.size() - 40) << false;
        // The segment claims 0x7fff, or 32767, bytes in a file of six. The check has to notice
        // this without reading past the data.
        QTest::newRow("segment length beyond the end") << QByteArray("\xff\xd8\xff\xe0\x7f\xff", 6) << false;
    }
    void jpegStructureCheck()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, complete);
        QCOMPARE(ImageFileLoader::isCompleteJpeg(reinterpret_cast<const uchar *>(data.constData()), data.size()), complete);
    }

private:
    // Returns the path of a new file. QVERIFY cannot be used here, because it returns without a
    // value on failure, so a failed write ends the whole run. The file is closed on return, before
    // the caller loads it.
    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = dir.filePath(name + QString::number(++counter));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it, while the directory that holds the pipe still
    // exists.
    std::unique_ptr<NamedPipe> pipe;
    int counter = 0;
};

QTEST_GUILESS_MAIN(ImageFileLoaderTest)

#include "imagefileloadertest.moc"
