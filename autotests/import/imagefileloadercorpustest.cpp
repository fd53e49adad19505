// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Files of every format the installed image plugins read, genuine and
// hostile, through the loader: each hostile one is refused or opened within
// the limits, and no load asks for more memory than the largest picture the
// limits allow.

#include "imagefileloader.h"

#include "imagecorpus.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>

// Every allocation of the process passes here. While a load runs, requests
// beyond the bound are refused (and remembered), so that a decoder that
// trusts a hostile header fails here instead of taking gigabytes.
//
// Under AddressSanitizer its allocator lies beneath these (its free() takes
// back what they hand out), and they are already called while its runtime
// starts, before the shadow memory that instrumented code uses exists.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature and GCC through the macro tested above. Both
// end in this one definition, so the rest of the file tests a single name.
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef UNDER_ADDRESS_SANITIZER
// Belongs on every function between malloc() and the sanitizer's interceptor, helpers included: a
// single instrumented one on that path would already touch shadow memory that is not there yet.
#define UNINSTRUMENTED __attribute__((no_sanitize_address))
extern "C" {
// The sanitizer runtime's own allocation functions. Going through them, not through the C library,
// keeps its bookkeeping of each block in step with the free() that later takes the block back.
void *__interceptor_malloc(size_t size);
void *__interceptor_calloc(size_t count, size_t size);
void *__interceptor_realloc(void *pointer, size_t size);
void *__interceptor_memalign(size_t alignment, size_t size);
int __interceptor_posix_memalign(void **pointer, size_t alignment, size_t size);
}
#else
#define UNINSTRUMENTED
extern "C" {
// The C library's functions behind the public names. This program replaces malloc() and its kin
// for the whole process, so calling malloc() from the replacement would recurse without end.
// free() is not replaced, because these blocks come from the heap it already serves. There is no
// posix_memalign() here, so that one is built from memalign below.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
}
#endif

namespace
{
// The largest allowed picture, four bytes a pixel as the editor holds it.
constexpr size_t allocationBound = size_t(ImageFileLoader::maximumPixels) * 4;

// Atomics through the compiler's builtins, which no instrumented call
// stands for. Set by the test's thread; allocations come from any thread.
bool guarding = false;
// Counts requests that were turned down too. A decoder that copes quietly with a null pointer is
// thereby still caught by the test that reads this value.
size_t largestRequest = 0;

// Begins a measurement for the whole process, not just for the calling thread. It must be paired
// with stopGuarding(), or later allocations stay subject to the bound.
void startGuarding()
{
    // Cleared before the flag goes up. In the other order a request that another thread makes
    // between the two stores would be wiped out and never reported.
    __atomic_store_n(&largestRequest, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&guarding, true, __ATOMIC_SEQ_CST);
}

/// The largest request since startGuarding().
size_t stopGuarding()
{
    // The flag falls before the value is read, so what the test allocates afterwards for its
    // messages is neither counted nor refused.
    __atomic_store_n(&guarding, false, __ATOMIC_SEQ_CST);
    return __atomic_load_n(&largestRequest, __ATOMIC_SEQ_CST);
}

// Notes the size of a request and tells whether it has to fail. The wrappers ask before they
// allocate anything. Nothing in here may allocate, since that would lead back through malloc()
// into this function.
UNINSTRUMENTED bool refused(size_t size)
{
    // Outside a guarded load everything passes uncounted, including the start of the process and
    // the building of the corpus, which have no bound to keep.
    if (!__atomic_load_n(&guarding, __ATOMIC_RELAXED)) {
        return false;
    }
    size_t largest = __atomic_load_n(&largestRequest, __ATOMIC_RELAXED);
    // Raises the maximum without a lock. A failed exchange puts the current value into largest,
    // and the loop goes on only while size still exceeds it. If 100 is stored and two threads ask
    // for 300 and 200, 300 remains whichever of them comes first. The weak form may fail without
    // cause, which merely costs another round.
    while (size > largest && !__atomic_compare_exchange_n(&largestRequest, &largest, size, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) { }
    // A request of exactly the bound passes, because the largest allowed picture needs just that
    // much. One byte more is refused.
    if (size > allocationBound) {
        // Callers of malloc() may look at errno to learn why they got a null pointer, so a refusal
        // looks like real exhaustion to them.
        errno = ENOMEM;
        return true;
    }
    return false;
}

#ifdef UNDER_ADDRESS_SANITIZER
// Both branches offer the same helper names, so the replacements further down are written once and
// do not know which allocator lies beneath them.
UNINSTRUMENTED void *allocate(size_t size)
{
    return __interceptor_malloc(size);
}
UNINSTRUMENTED void *allocateCleared(size_t count, size_t size)
{
    return __interceptor_calloc(count, size);
}
UNINSTRUMENTED void *reallocate(void *pointer, size_t size)
{
    return __interceptor_realloc(pointer, size);
}
UNINSTRUMENTED void *allocateAligned(size_t alignment, size_t size)
{
    return __interceptor_memalign(alignment, size);
}
// Overloads the function above: the leading pointer parameter selects the form that reports by
// return value and stores the block through the pointer.
UNINSTRUMENTED int allocateAligned(void **pointer, size_t alignment, size_t size)
{
    return __interceptor_posix_memalign(pointer, alignment, size);
}
#else
void *allocate(size_t size)
{
    return __libc_malloc(size);
}
void *allocateCleared(size_t count, size_t size)
{
    return __libc_calloc(count, size);
}
void *reallocate(void *pointer, size_t size)
{
    return __libc_realloc(pointer, size);
}
void *allocateAligned(size_t alignment, size_t size)
{
    return __libc_memalign(alignment, size);
}
int allocateAligned(void **pointer, size_t alignment, size_t size)
{
    *pointer = __libc_memalign(alignment, size);
    // memalign reports failure with a null pointer, posix_memalign() with an error number as its
    // result, so the one is translated into the other here.
    return *pointer ? 0 : ENOMEM;
}
#endif
}

extern "C" {
// Being defined in the executable, this takes the place of the library's malloc() for Qt and the
// dynamically loaded image plugins as well, which is how a decoder's requests get here.
UNINSTRUMENTED void *malloc(size_t size)
{
    return refused(size) ? nullptr : allocate(size);
}

UNINSTRUMENTED void *calloc(size_t count, size_t size)
{
    // The product may wrap. With a 64-bit size_t, a count of 2^33 and a size of 2^31 multiply to
    // 2^64, which wraps to 0 and would pass as an empty request. An overflowing product therefore
    // counts as the largest size_t, which is beyond the bound. A size of zero skips the division
    // and counts as 0.
    const size_t total = size && count > size_t(-1) / size ? size_t(-1) : count * size;
    // Hands on count and size, not the total, so that the real calloc() still judges an overflow
    // itself while no load is guarded.
    return refused(total) ? nullptr : allocateCleared(count, size);
}

UNINSTRUMENTED void *realloc(void *pointer, size_t size)
{
    // The whole new size counts, not the growth. On refusal the old block is neither freed nor
    // moved and still belongs to the caller, as realloc() promises.
    return refused(size) ? nullptr : reallocate(pointer, size);
}

UNINSTRUMENTED void *memalign(size_t alignment, size_t size)
{
    return refused(size) ? nullptr : allocateAligned(alignment, size);
}

UNINSTRUMENTED void *aligned_alloc(size_t alignment, size_t size)
{
    return refused(size) ? nullptr : allocateAligned(alignment, size);
}

UNINSTRUMENTED int posix_memalign(void **pointer, size_t alignment, size_t size)
{
    // A refusal is told by the result alone, and *pointer stays as the caller left it.
    return refused(size) ? ENOMEM : allocateAligned(pointer, alignment, size);
}
}

namespace
{
// What a row of the corpus expects; loadsWithinTheLimits() turns each value into its checks. The
// memory bound applies to all four. TooLarge and Damaged differ in the text of the error message,
// while Safe accepts any message as long as there is one.
enum class Outcome {
    Opens, // a genuine file: opened at its size
    TooLarge, // refused as too large
    Damaged, // refused as damaged or incomplete
    Safe, // refused for any reason, or opened within the limits
};

using namespace ImageCorpus;

// Takes the length from the terminating zero, so it suits only contents without zero bytes. Data
// that holds some needs the constructor with an explicit length, as in the jpeg 2000 row.
QByteArray text(const char *contents)
{
    return QByteArray(contents);
}
}
// Lets the enum be a column of the test table, since addColumn() and QFETCH go through its meta
// type. The macro specializes a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class ImageFileLoaderCorpusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
    }

    // Ties the corpus to the machine: a plugin that reads a format without a genuine file in
    // rows() makes this fail, so hostile files of that format do not go untested unnoticed.
    void everyInstalledFormatHasGenuineFiles()
    {
        QSet<QByteArray> covered;
        for (const Row &row : rows()) {
            // Hostile rows do not count as coverage. They would be refused just as well if no
            // plugin read the format at all, and so prove nothing about a decoder.
            if (row.outcome == Outcome::Opens) {
                covered << row.format;
            }
        }
        QStringList missing;
        const auto formats = QImageReader::supportedImageFormats();
        for (QByteArray format : formats) {
            // Qt lists jpg beside jpeg and tif beside tiff. Both spellings are folded onto the one
            // the rows use, or the short ones would be reported as missing.
            format = format == "jpg" ? QByteArray("jpeg") : format == "tif" ? QByteArray("tiff") : format;
            if (!covered.contains(format)) {
                missing << QString::fromLatin1(format);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no files of these formats in the corpus: ") + missing.join(QLatin1Char(' '))));
    }

    void loadsWithinTheLimits_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QSize>("size");
        for (const Row &row : rows()) {
            QTest::newRow(row.name) << row.format << row.contents << row.outcome << row.size;
        }
    }
    // Writes the row's bytes to a file of its own, loads it once under the guard, then checks the
    // largest request, the row's outcome and finally that picture and result agree.
    void loadsWithinTheLimits()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, contents);
        QFETCH(Outcome, outcome);
        QFETCH(QSize, size);
        // The counter gives each row a fresh name, such as file7.png for the seventh. The suffix
        // matters, because QImageReader takes it as a hint when it looks for a plugin.
        const QString path = dir.filePath(QStringLiteral("file%1.%2").arg(++counter).arg(QString::fromLatin1(format)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        // QFile buffers what is written. Without closing it first, the loader could find a file
        // that is still short or empty.
        file.close();
        // Makes sure that a genuine file is recognized as its own format, not opened by way of
        // another plugin. This happens before the guard goes up, so it does not count towards the
        // load.
        if (outcome == Outcome::Opens) {
            // The plugin's own name for the format: cursors are icons to it.
            QCOMPARE(QImageReader(path).format(), format == "cur" ? QByteArray("ico") : format);
        }

        ImageFileLoader loader(path);
        // Nothing that can leave the function, such as QVERIFY, may come between here and
        // stopGuarding(): a failing check returns at once and would leave the guard up for the
        // rows that follow.
        startGuarding();
        const bool loaded = loader.load();
        const size_t largestRequest = stopGuarding();
        const QImage image = loader.image();

        // Stands before the outcome because it holds for each of them. A refused request was
        // recorded as well, so a load that ended in a proper error message still fails here if it
        // asked for too much.
        QVERIFY2(largestRequest <= allocationBound, qPrintable(QStringLiteral("asked for %1 MB").arg(largestRequest / (1024 * 1024))));
        switch (outcome) {
        case Outcome::Opens:
            QVERIFY2(loaded, qPrintable(loader.errorMessage()));
            QCOMPARE(image.size(), size);
            break;
        case Outcome::TooLarge:
            QVERIFY2(!loaded, qPrintable(QStringLiteral("opened at %1 x %2").arg(image.width()).arg(image.height())));
            QVERIFY2(loader.errorMessage().contains(QStringLiteral("is too large to be opened")), qPrintable(loader.errorMessage()));
            break;
        case Outcome::Damaged:
            QVERIFY2(!loaded, qPrintable(QStringLiteral("opened at %1 x %2").arg(image.width()).arg(image.height())));
            QVERIFY2(loader.errorMessage().contains(QStringLiteral("is damaged or incomplete")), qPrintable(loader.errorMessage()));
            break;
        case Outcome::Safe:
            if (loaded) {
                // One side is widened before the multiplication, since the product of two int
                // sides can exceed int: 50000 x 50000 is 2,500,000,000, above 2,147,483,647.
                QVERIFY2(image.width() <= ImageFileLoader::maximumSide && image.height() <= ImageFileLoader::maximumSide
                             && qint64(image.width()) * image.height() <= ImageFileLoader::maximumPixels,
                         qPrintable(QStringLiteral("opened at %1 x %2").arg(image.width()).arg(image.height())));
            } else {
                QVERIFY(!loader.errorMessage().isEmpty());
            }
            break;
        }
        // Holds for every outcome: a refused file leaves no half-decoded picture behind, and a
        // successful load never comes with a null one.
        QCOMPARE(image.isNull(), !loaded);
    }

private:
    // One file of the corpus with what is expected of it. The format is at once the file's suffix
    // and the key that the coverage test compares with Qt's list.
    struct Row {
        const char *name;
        QByteArray format;
        QByteArray contents;
        Outcome outcome;
        // Compared only for Opens. The other rows give {}, which is QSize's invalid default.
        QSize size;
    };

    // Builds the whole corpus anew at each call, for the coverage test and for the data table. A
    // format is covered once it has an Opens row here.
    static QList<Row> rows()
    {
        // The gif, svg and mng rows spell out 40 x 30 yet expect this size, so another default
        // size of pattern() has to be carried over to them.
        const QSize patternSize = pattern().size();
        const QImage square = pattern(QSize(32, 32));
        const QByteArray png = written(pattern(), "png");
        const QByteArray onePixel = gifPixelData({0});
        const QByteArray genuineSvg = svg("width=\"40\" height=\"30\"");
        // 30000 x 30000 makes 900 million pixels, or 3.6 GB at four bytes each. The pbm, pgm, ppm,
        // xbm and xpm rows declare the same sides in their text.
        const QByteArray hugeSvg = svg("width=\"30000\" height=\"30000\"");
        const QByteArray webp = written(pattern(), "webp");
        // A negative bitmap height means rows stored top down. The quint32(-qint32(...)) cast
        // keeps the bits of such a height in an unsigned field. Entries that claim 2 GB use
        // 0x7ffffff0, which is 2,147,483,632 and still positive in a signed 32-bit integer, so a
        // mere test for negative lengths does not stop them. Safe stands where either a refusal or
        // a picture within the limits will do.
        return {
            {"png", "png", png, Outcome::Opens, patternSize},
            {"png declaring a huge picture", "png", pngDeclaring(hostileSide, hostileSide), Outcome::TooLarge, {}},
            {"png holding a huge picture", "png", hostilePng(), Outcome::TooLarge, {}},
            {"png declaring nothing", "png", pngDeclaring(0, 0), Outcome::Safe, {}},

            {"jpeg", "jpeg", written(pattern(), "jpeg"), Outcome::Opens, patternSize},
            {"jpeg declaring a huge picture", "jpeg", jpegWithSize(written(pattern(), "jpeg"), hostileSide, hostileSide), Outcome::TooLarge, {}},
            {"jpeg declaring nothing", "jpeg", jpegWithSize(written(pattern(), "jpeg"), 0, 0), Outcome::Safe, {}},

            {"bmp", "bmp", written(pattern(), "bmp"), Outcome::Opens, patternSize},
            {"bmp stored top down", "bmp", bmpWithSize(written(pattern(), "bmp"), patternSize.width(), -patternSize.height()), Outcome::Opens, patternSize},
            {"bmp declaring a huge picture", "bmp", bmpWithSize(written(pattern(), "bmp"), hostileSide, hostileSide), Outcome::Safe, {}},
            {"bmp declaring a huge picture top down", "bmp", bmpWithSize(written(pattern(), "bmp"), hostileSide, -qint32(hostileSide)), Outcome::TooLarge, {}},
            {"bmp of 162 bytes declaring 33040 rows top down", "bmp", oneBitBitmap(1, -33040), Outcome::TooLarge, {}},
            {"bmp of 162 bytes declaring 33040 rows", "bmp", oneBitBitmap(1, 33040), Outcome::TooLarge, {}},
            {"os/2 bmp declaring 32768 rows top down", "bmp", oneBitBitmap(1, -32768, true), Outcome::TooLarge, {}},
            {"os/2 bmp stored top down", "bmp", oneBitBitmap(16, -16, true, 14 + 12 + 6 + 16 * 4), Outcome::Opens, QSize(16, 16)},
            {"bmp declaring nothing", "bmp", bmpWithSize(written(pattern(), "bmp"), 0, 0), Outcome::Safe, {}},

            {"gif", "gif", checkerGif(40, 30), Outcome::Opens, patternSize},
            {"gif declaring a huge screen", "gif", gif(hostileSide, hostileSide, 1, 1, onePixel), Outcome::Safe, {}},
            {"gif with a small screen and a huge frame", "gif", gif(1, 1, hostileSide, hostileSide, onePixel), Outcome::Safe, {}},
            {"gif with no screen and a huge frame", "gif", gif(0, 0, hostileSide, hostileSide, onePixel), Outcome::Safe, {}},

            {"ico", "ico", written(pattern(), "ico"), Outcome::Opens, patternSize},
            {"ico listing 1 x 1 and holding a huge png", "ico", iconFile(1, {{1, 1, hostilePng()}}), Outcome::TooLarge, {}},
            {"ico listing no size and holding a huge png", "ico", iconFile(1, {{0, 0, hostilePng()}}), Outcome::TooLarge, {}},
            {"ico listing 1 x 1 and holding a huge bitmap", "ico", iconFile(1, {{1, 1, iconBitmapHeader(hiddenSide, hiddenSide)}}), Outcome::TooLarge, {}},
            {"ico listing 1 x 1 and holding a huge bitmap stored top down",
             "ico",
             iconFile(1, {{1, 1, iconBitmapHeader(hiddenSide, quint32(-qint32(hiddenSide)))}}),
             Outcome::TooLarge,
             {}},
            {"ico with a huge png behind a small entry", "ico", iconFile(1, {{16, 16, blackPng(16, 16)}, {1, 1, hostilePng()}}), Outcome::Safe, {}},
            {"ico without entries", "ico", iconFile(1, {}), Outcome::Safe, {}},
            {"ico whose png entry claims 2 GB", "ico", iconFile(1, {{1, 1, blackPng(1, 1), 0x7ffffff0}}), Outcome::Damaged, {}},
            {"ico whose bitmap entry claims 2 GB",
             "ico",
             iconFile(1, {{16, 16, written(pattern(QSize(16, 16)), "ico").mid(22), 0x7ffffff0}}),
             Outcome::Opens,
             QSize(16, 16)},
            {"ico whose second entry claims 2 GB", "ico", iconFile(1, {{16, 16, blackPng(16, 16)}, {1, 1, blackPng(1, 1), 0x7ffffff0}}), Outcome::Damaged, {}},
            {"cur", "cur", written(pattern(), "cur"), Outcome::Opens, patternSize},
            {"cur listing 1 x 1 and holding a huge png", "cur", iconFile(2, {{1, 1, hostilePng()}}), Outcome::TooLarge, {}},

            {"icns", "icns", written(square, "icns"), Outcome::Opens, square.size()},
            {"icns with a 128-pixel element holding a huge png", "icns", icns(icnsElement("ic07", hostilePng())), Outcome::TooLarge, {}},
            {"icns with a 16-pixel element holding a huge png", "icns", icns(icnsElement("icp4", hostilePng())), Outcome::TooLarge, {}},
            {"icns without elements", "icns", icns(QByteArray()), Outcome::Safe, {}},
            {"icns whose png element claims 2 GB", "icns", icns(icnsElementClaiming("ic07", 0x7ffffff0, blackPng(1, 1))), Outcome::Damaged, {}},
            {"icns claiming more than it holds", "icns", icns(icnsElement("ic07", blackPng(1, 1)), 0x7ffffff0), Outcome::Damaged, {}},
            {"icns whose table of contents claims 2 GB for its element",
             "icns",
             icns(icnsTableOfContents({icnsElementClaiming("ic07", 0x7ffffff0, QByteArray())}) + icnsElement("ic07", blackPng(1, 1))),
             Outcome::Safe,
             {}},
            {"icns with a table of contents",
             "icns",
             icns(icnsTableOfContents({icnsElement("ic07", written(square, "png"))}) + icnsElement("ic07", written(square, "png"))),
             Outcome::Opens,
             square.size()},
            {"icns with a huge png after the length its header gives",
             "icns",
             icns(icnsElement("ic07", blackPng(1, 1)) + icnsElement("ic07", hostilePng()), 8 + 8 + blackPng(1, 1).size()),
             Outcome::Safe,
             {}},
            {"icns with a huge png inside a variant container", "icns", icns(icnsElement("tile", icnsElement("ic07", hostilePng()))), Outcome::Safe, {}},
            {"icns with a jpeg 2000 element",
             "icns",
             icns(icnsElement("ic08", QByteArray("\0\0\0\x0cjP  \r\n\x87\n", 12) + QByteArray(64, 'j'))),
             Outcome::Safe,
             {}},

            {"mng", "mng", mng(40, 30, png), Outcome::Opens, patternSize},
            {"mng with a 1 x 1 frame holding a huge png", "mng", mng(1, 1, hostilePng()), Outcome::TooLarge, {}},
            {"mng declaring a huge frame", "mng", mng(hostileSide, hostileSide, blackPng(1, 1)), Outcome::TooLarge, {}},
            {"mng declaring no frame size and holding a huge png", "mng", mng(0, 0, hostilePng()), Outcome::TooLarge, {}},
            {"mng magnifying a small picture", "mng", mng(40, 30, png, magnification(65535)), Outcome::Safe, {}},

            {"pbm", "pbm", written(pattern(), "pbm"), Outcome::Opens, patternSize},
            {"pbm declaring a huge picture", "pbm", text("P4\n30000 30000\n\x01\x02"), Outcome::TooLarge, {}},
            {"pbm declaring nothing", "pbm", text("P4\n0 0\n"), Outcome::Safe, {}},
            {"pgm", "pgm", written(pattern(), "pgm"), Outcome::Opens, patternSize},
            {"pgm declaring a huge picture", "pgm", text("P5\n30000 30000\n255\n\x01\x02"), Outcome::TooLarge, {}},
            {"ppm", "ppm", written(pattern(), "ppm"), Outcome::Opens, patternSize},
            {"ppm declaring a huge picture", "ppm", text("P6\n30000 30000\n255\n\x01\x02"), Outcome::TooLarge, {}},
            {"ppm declaring nothing", "ppm", text("P6\n"), Outcome::Safe, {}},

            {"svg", "svg", genuineSvg, Outcome::Opens, patternSize},
            {"svg declaring a huge picture", "svg", hugeSvg, Outcome::TooLarge, {}},
            {"svg with a huge view box", "svg", svg("viewBox=\"0 0 30000 30000\""), Outcome::TooLarge, {}},
            {"svg declaring nothing", "svg", svg(""), Outcome::Safe, {}},
            {"svgz", "svgz", gzip(genuineSvg), Outcome::Opens, patternSize},
            {"svgz declaring a huge picture", "svgz", gzip(hugeSvg), Outcome::TooLarge, {}},

            {"tga", "tga", patternTga(), Outcome::Opens, patternSize},
            {"tga declaring a huge picture", "tga", tga(hostileSide, hostileSide, QByteArray(64, '\0')), Outcome::Safe, {}},
            {"tga declaring the widest side its header holds", "tga", tga(65535, 1, QByteArray(64, '\0')), Outcome::TooLarge, {}},
            {"tga declaring nothing", "tga", tga(0, 0, QByteArray()), Outcome::Safe, {}},

            {"tiff", "tiff", written(pattern(), "tiff"), Outcome::Opens, patternSize},
            {"tiff declaring a huge picture", "tiff", tiffWithSize(written(pattern(), "tiff"), hostileSide, hostileSide), Outcome::TooLarge, {}},
            {"tiff declaring nothing", "tiff", tiffWithSize(written(pattern(), "tiff"), 0, 0), Outcome::Safe, {}},

            {"wbmp", "wbmp", written(pattern(), "wbmp"), Outcome::Opens, patternSize},
            {"wbmp declaring a huge picture", "wbmp", wbmp(hostileSide, hostileSide, QByteArray(16, '\0')), Outcome::Safe, {}},
            {"wbmp declaring sides beyond 31 bits", "wbmp", wbmp(0xffffffff, 0x80000001, QByteArray(16, '\0')), Outcome::Safe, {}},
            {"wbmp declaring nothing", "wbmp", wbmp(0, 0, QByteArray()), Outcome::Safe, {}},

            {"webp", "webp", webp, Outcome::Opens, patternSize},
            {"webp declaring a huge canvas", "webp", webpWithCanvas(webp, hostileSide, hostileSide), Outcome::TooLarge, {}},
            {"webp declaring a canvas smaller than its frame", "webp", webpWithCanvas(webp, 1, 1), Outcome::Safe, {}},

            {"xbm", "xbm", written(pattern(), "xbm"), Outcome::Opens, patternSize},
            {"xbm declaring a huge picture",
             "xbm",
             text("#define v_width 30000\n#define v_height 30000\nstatic char v_bits[] = {\n0x00 };\n"),
             Outcome::TooLarge,
             {}},
            {"xbm declaring nothing", "xbm", text("static char v_bits[] = {\n0x00 };\n"), Outcome::Safe, {}},

            {"xpm", "xpm", written(pattern(), "xpm"), Outcome::Opens, patternSize},
            {"xpm declaring a huge picture",
             "xpm",
             text("/* XPM */\nstatic const char *v[] = {\n\"30000 30000 1 1\",\n\"a c #000000\",\n\"a\"};\n"),
             Outcome::TooLarge,
             {}},
            {"xpm declaring nothing", "xpm", text("/* XPM */\nstatic const char *v[] = {\n\"0 0 1 1\",\n\"a c #000000\"};\n"), Outcome::Safe, {}},
        };
    }

    // Removes itself and the files of all rows when the test object is destroyed.
    QTemporaryDir dir;
    int counter = 0;
};

int main(int argc, char **argv)
{
    // Created before the test object and therefore destroyed after it, so an application exists
    // for as long as the test does.
    QGuiApplication app(argc, argv);
    ImageFileLoaderCorpusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "imagefileloadercorpustest.moc"
