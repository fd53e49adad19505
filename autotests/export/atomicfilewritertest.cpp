// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A file written whole or not at all: what is left on the disk when the
// contents, the folder or the target itself gets in the way.

#include "atomicfilewriter.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>

// Runs AtomicFileWriter on real paths in a temporary folder and checks the returned bool,
// errorString() and what is left on the disk. Contents reach the device through a callback given
// to write(), and a callback that returns false must make write() return false. The folder is made
// anew before each test function and data row, so the checks can compare its whole listing.
class AtomicFileWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void replacesTheFileOnlyWhenAllIsWritten_data();
    void replacesTheFileOnlyWhenAllIsWritten();
    void missingFolderIsNamed();
    void pipeStaysAPipe();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void AtomicFileWriterTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void AtomicFileWriterTest::replacesTheFileOnlyWhenAllIsWritten_data()
{
    QTest::addColumn<bool>("contentsWritten");
    QTest::newRow("contents written") << true;
    QTest::newRow("contents refused halfway") << false;
}

void AtomicFileWriterTest::replacesTheFileOnlyWhenAllIsWritten()
{
    QFETCH(bool, contentsWritten);
    const QString path = dir->filePath(QStringLiteral("shot.png"));
    const QByteArray old("the older picture");
    QVERIFY(writeFile(path, old));
    const QByteArray fresh(300000, 'n');

    AtomicFileWriter writer(path);
    const bool written = writer.write([&](QIODevice *device) {
        // Half of the 300000 bytes go out first, so the check below looks at the target in the
        // middle of a write.
        device->write(fresh.left(fresh.size() / 2));
        // Until the end the old file is all there is under the name.
        if (readFile(path) != old) {
            return false;
        }
        // The refused row stops here with 150000 bytes already on the device, and the && keeps the
        // second half from being written.
        return contentsWritten && device->write(fresh.mid(fresh.size() / 2)) == fresh.size() - fresh.size() / 2;
    });
    QCOMPARE(written, contentsWritten);
    QCOMPARE(readFile(path), contentsWritten ? fresh : old);
    // A refusal by the callback is no error of the writer, so the text stays empty in both rows.
    QCOMPARE(writer.errorString(), QString());
    QCOMPARE(folderEntries(dir->path()), QStringList{QStringLiteral("shot.png")});
}

void AtomicFileWriterTest::missingFolderIsNamed()
{
    const QString folder = dir->filePath(QStringLiteral("gone"));
    AtomicFileWriter writer(folder + QStringLiteral("/shot.png"));
    bool asked = false;
    QVERIFY(!writer.write([&](QIODevice *) {
        // The assignment is meant: it records the call and returns true, so a failure could not
        // come from the callback.
        return asked = true;
    }));
    QVERIFY(!asked);
    QCOMPARE(writer.errorString(), QStringLiteral("The folder %1 does not exist").arg(folder));
    QVERIFY(folderEntries(dir->path()).isEmpty());
}

void AtomicFileWriterTest::pipeStaysAPipe()
{
    // A file put in the pipe's place would take the picture from whoever reads it.
    const QString path = dir->filePath(QStringLiteral("pipe"));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray received;
    // Opening a pipe to write normally waits for a reader, so the reading needs its own thread.
    std::thread reader([&] {
        received = readFile(path);
    });
    AtomicFileWriter writer(path);
    const QByteArray contents(200000, 'p');
    const bool written = writer.write([&](QIODevice *device) {
        return device->write(contents) == contents.size();
    });
    // Joined before the first check, because a failing check returns at once and destroying a
    // joinable thread ends the program. Only after the join may received be read here.
    reader.join();
    QVERIFY2(written, qPrintable(writer.errorString()));
    QCOMPARE(received, contents);
    struct stat status;
    QCOMPARE(stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QCOMPARE(folderEntries(dir->path()), QStringList{QStringLiteral("pipe")});
}

QTEST_GUILESS_MAIN(AtomicFileWriterTest)

#include "atomicfilewritertest.moc"
