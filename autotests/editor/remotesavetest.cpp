// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Saving to a network folder through KIO, against a loopback FTP server.

#include "snapshotpreview.h"

#include "inputdriver.h"
#include "loopbackftpserver.h"
#include "modaldialoganswerer.h"
#include "settings.h"
#include "snapshotcanvas.h"
#include "testfiles.h"
#include "testsettings.h"

#include <KConfig>
#include <KConfigGroup>
#include <KLineEdit>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The three channels change at different rates over x and y, so a picture that arrives shifted,
// mirrored or cut short does not compare equal to the original. Each channel wraps at 256: the
// pixel at (300, 10) gets red 300 % 256 = 44, green 310 % 256 = 54 and blue 30.
QImage pattern()
{
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, (x + y) % 256, (y * 3) % 256));
        }
    }
    return image;
}
}

// Drives the editor's own Save button against an FTP server that runs on this machine and serves
// the folder root. Each test starts its server, opens an editor, points the default save location
// at the server's URL and clicks Save; it then checks the dialogs seen as well as the files in
// root, which is the server's side of the transfer. The two tests differ in the server's second
// argument: with true the upload succeeds, with false it is refused. init() empties root first,
// since both tests look at what the folder holds afterwards.
class RemoteSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A skip in initTestCase() skips the whole class, so neither test runs without the
        // interpreter.
        if (!QFile::exists(QStringLiteral("/usr/bin/python3"))) {
            QSKIP("no /usr/bin/python3 for the FTP server");
        }
    }

    void init()
    {
        TestSettings::reset();
        QVERIFY(root.isValid());
        QVERIFY(logs.isValid());
        // removeRecursively() deletes the folder itself too, so it has to be made again before a
        // server can serve it. Without this, a file left by one test would show up in the next
        // one's listing or raise an overwrite question.
        QDir(root.path()).removeRecursively();
        QVERIFY(QDir().mkpath(root.path()));
    }

    void savesJpegIntoTheRemoteFolder()
    {
        LoopbackFtpServer server(root.path(), true, logs.filePath(QStringLiteral("ftp.log")));
        QVERIFY(server.waitUntilReady());
        // No answer is queued for the first save, so a dialog of any kind would land in seen and
        // fail the test with its text as the message.
        ModalDialogAnswerer answerer;
        SnapshotPreview preview(QPixmap::fromImage(pattern()));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // With a box on it, the picture differs from the bare pattern, so the byte comparison
        // below covers the annotations too.
        drawBox(&preview);
        useDefaultLocation(server.url());
        preview.findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("remote"));
        preview.findChild<QComboBox *>(QStringLiteral("formatCmbBox"))->setCurrentText(QStringLiteral("jpg"));

        clickSave(&preview);
        QVERIFY2(answerer.seen.isEmpty(), qPrintable(answerer.seen.join(QLatin1Char('\n'))));
        const QString arrived = root.filePath(QStringLiteral("remote.jpg"));
        QVERIFY(QFile::exists(arrived));
        // The reader names the format jpeg although the entry and the suffix say jpg.
        QCOMPARE(QImageReader(arrived).format(), QByteArray("jpeg"));

        // Encodes the flattened picture again at quality 100 and compares the bytes. The same
        // encoder gives the same bytes for the same image, so a lower quality or a truncated
        // upload would show.
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        QImageWriter writer(&expected, "jpeg");
        writer.setQuality(100);
        QVERIFY(writer.write(preview.getFinalPixmap().toImage()));
        QVERIFY(readFile(arrived) == expected.data());
        QVERIFY(!preview.isImageModified());
        // Hidden files are listed too, so a leftover temporary file of the transfer would be
        // found. The server's log does not disturb the listing because it lies in logs.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("remote.jpg")});

        // A new KConfig reads the file from disk, which proves the folder was written and not just
        // held in the running settings.
        const KConfig stored(QStringLiteral("vistrelrc"));
        QCOMPARE(QUrl(stored.group("general").readEntry("LastSaveLocationUrl", QString())), server.url());

        // A second save to the same name asks before replacing the remote file.
        answerer.expectButton(QStringLiteral("Cancel"));
        clickSave(&preview);
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.seen.last().startsWith(QStringLiteral("File Exists | ")));
        QVERIFY(readFile(arrived) == expected.data());
        QVERIFY(answerer.unexpected.isEmpty());
    }

    void refusedRemoteWriteIsReported()
    {
        const QByteArray old("an older picture");
        {
            // The inner scope closes the file, and so flushes it, before the server starts to
            // serve the folder.
            QFile existing(root.filePath(QStringLiteral("refused.png")));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write(old);
        }
        LoopbackFtpServer server(root.path(), false, logs.filePath(QStringLiteral("ftp-readonly.log")));
        QVERIFY(server.waitUntilReady());
        ModalDialogAnswerer answerer;
        SnapshotPreview preview(QPixmap::fromImage(pattern()));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        useDefaultLocation(server.url());
        preview.findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("refused"));

        // The answers are queued in the order the dialogs come: first the question about the
        // existing refused.png, then the box that reports the failure. Both must be queued before
        // the click, because the dialogs are answered while the click is still being handled.
        answerer.expectButton(QStringLiteral("Overwrite"));
        answerer.expectButton(QStringLiteral("OK"));
        clickSave(&preview);
        QVERIFY(answerer.allAnswered());
        const QString box = answerer.seen.last();
        QVERIFY2(box.startsWith(QStringLiteral("Unable to Save Image | Vistrel was unable to save the image to<br>%1refused.png<br><i>Reason: <b>")
                                    .arg(server.url().toDisplayString())),
                 qPrintable(box));
        // The reason is the server's own answer.
        QVERIFY2(box.contains(QStringLiteral("550 Not enough privileges")), qPrintable(box));
        QVERIFY(preview.isImageModified());
        // The refused upload must leave the file on the server with its former bytes.
        QVERIFY(readFile(root.filePath(QStringLiteral("refused.png"))) == old);
        QVERIFY(answerer.unexpected.isEmpty());
    }

private:
    void drawBox(SnapshotPreview *preview)
    {
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("boxBtn")), Qt::LeftButton);
        // The coordinates are scene points inside the 320 by 240 picture.
        InputDriver::forScene(preview->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"))).drag(QPointF(40, 40), QPointF(200, 150));
    }

    void useDefaultLocation(const QUrl &url)
    {
        // With this setting on, Save goes straight to the default location instead of asking for a
        // folder.
        Settings::self()->setDontAskSaveLocation(true);
        Settings::self()->setDefaultSaveLocationUrl(url.toString());
    }

    void clickSave(SnapshotPreview *preview)
    {
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
    }

    QTemporaryDir root;
    // Kept apart from root so that init() does not delete the logs and they do not count as files
    // on the server.
    QTemporaryDir logs;
};

QTEST_MAIN(RemoteSaveTest)

#include "remotesavetest.moc"
