// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Uploading a 3840×2160 capture with 50 annotations to the loopback FTP and
// SFTP test servers through the editor's Upload button, against curl -T and
// sftp -b sending the very bytes that arrived, with the file made ahead while
// the editor was idle and with the click right after an edit; and how often
// the progress bar moves while a throttled server receives the picture.

#include "aboutdata.h"
#include "annotatedcapture.h"
#include "imageuploader.h"
#include "loopbackftpserver.h"
#include "loopbackkeyring.h"
#include "loopbacksftpserver.h"
#include "preparedimagefile.h"
#include "settings.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "sshhome.h"
#include "uploadconnection.h"
#include "uploadpasswordstore.h"
#include "uploadprogressdialog.h"
#include "uploadtestserver.h"

#include <KJob>
#include <KLineEdit>
#include <KLocalizedString>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace
{
// The summing-up loop in againstTheCommandLine() reads one entry per round from its lists, so each
// completed round must append exactly one value to each. Being odd, the count gives median() a
// true middle: index 2 of 0 to 4.
constexpr int rounds = 5;
// The test servers, the connection stored for the editor and the command-line clients share these
// values; a login works only while they agree.
const QString user = QStringLiteral("shooter");
const QString password = QStringLiteral("bench-password");
// Relative to the folder the servers serve: initTestCase() creates it there, and
// commandLineUpload() puts a slash before it.
const QString remoteFolder = QStringLiteral("shots");
/// Bytes a second of the throttled servers: the picture takes a few seconds.
constexpr int throttledRate = 250000;

// Takes the list by value, so sorting leaves the caller's values in the order of the rounds, which
// joined() prints and the subtraction round by round relies on. The list must not be empty; with
// an even number of values the upper of the two middle ones is returned.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString joined(const QList<qint64> &values)
{
    QStringList texts;
    for (const qint64 value : values) {
        texts << QString::number(value);
    }
    return texts.join(QLatin1Char(' '));
}

/// Runs a command-line client to its end; its time in milliseconds, or -1 when it failed.
qint64 runClient(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The client's error messages go straight to this program's stderr; only its standard output
    // is left for the warning below.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    // Started before the process, so launching the client, connecting and logging in all count
    // towards its time.
    timer.start();
    process.start(program, arguments);
    // waitForFinished() returns false after 60 seconds and also when the program could not be
    // started. A crash and a nonzero exit code are told apart from success by the other two tests.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardOutput().constData());
        return -1;
    }
    return timer.elapsed();
}
}

// Qt Test runs initTestCase() first, then each benchmark once per row of its _data() function, and
// cleanupTestCase() last. The editor, the keyring and the served folder are shared by all rows,
// while each row starts its own server and stores a connection with that server's port. Since
// uploads pile up in one folder, their names carry the protocol and, where rows or rounds repeat
// it, the mode and round.
class UploadBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void againstTheCommandLine_data();
    void againstTheCommandLine();
    void progressDuringAThrottledTransfer_data();
    void progressDuringAThrottledTransfer();

private:
    enum Protocol { Ftp, Sftp };

    std::unique_ptr<LoopbackServer> startServer(Protocol protocol, int rate);
    void configure(Protocol protocol, quint16 port);
    // A value of -1 means that the point was never reached. After a failed or timed-out upload
    // toJob may be set while toResult is still -1, so callers test toResult.
    struct Upload {
        qint64 toJob = -1;
        qint64 toResult = -1;
    };
    /// Clicks Upload and waits for the result; the times from the click.
    Upload uploadThroughTheEditor(const QString &name);
    /// Moves one annotation, as an edit does; the file is made anew.
    void edit(int round);
    /// Waits until the file of the current edits is made ahead.
    bool waitUntilMadeAhead();
    qint64 commandLineUpload(Protocol protocol, quint16 port, const QString &file, const QString &name);

    QTemporaryDir logs;
    // The servers' root is a local folder, so an uploaded file can be opened here directly to
    // check it.
    QTemporaryDir root;
    QTemporaryDir clientKeys;
    std::unique_ptr<SshHome> sshHome;
    std::unique_ptr<LoopbackKeyring> keyring;
    std::unique_ptr<SnapshotPreview> editor;
    QString knownHosts;
};

void UploadBenchmark::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(logs.isValid() && root.isValid() && clientKeys.isValid());
    QVERIFY(QDir(root.path()).mkpath(remoteFolder));
    // Before the first transfer starts a worker: the workers inherit it.
    sshHome = std::make_unique<SshHome>();
    QVERIFY(sshHome->isValid());
    knownHosts = sshHome->knownHostsPath();
    keyring = std::make_unique<LoopbackKeyring>(logs.filePath(QStringLiteral("keyring.log")));
    QVERIFY(keyring->waitUntilReady());
    // Makes the key pair used by sftp: startServer() hands the server client.pub, and
    // commandLineUpload() gives the client the private half.
    QVERIFY(LoopbackSftpServer::makeKey(clientKeys.filePath(QStringLiteral("client"))));

    editor = std::make_unique<SnapshotPreview>(QPixmap::fromImage(AnnotatedCapture::desktopLikePicture()));
    AnnotatedCapture::annotate(editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"))->scene());
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

void UploadBenchmark::edit(int round)
{
    const QList<QGraphicsItem *> items = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"))->scene()->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        // Items with a parent are passed over because they move along with it; moving them too
        // would shift them twice. Every top-level item with z value 1 is moved.
        if (!item->parentItem() && item->zValue() == 1) {
            // The direction alternates so that the annotations do not drift: rounds 1 to 5 move
            // them by -1, +1, -1, +1, -1, which ends one pixel to the left of the start.
            item->moveBy(round % 2 ? -1 : 1, 0);
        }
    }
    // The annotations were put into the scene without the editor's edits: told as an edit tells it.
    editor->findChild<PreparedImageFile *>()->schedule();
}

bool UploadBenchmark::waitUntilMadeAhead()
{
    // The spy has to listen before the edit schedules the file, or an early signal would be
    // missed. Without a signal within ten seconds the result is false.
    QSignalSpy prepared(editor->findChild<PreparedImageFile *>(), &PreparedImageFile::prepared);
    edit(0);
    return prepared.wait(10000);
}

void UploadBenchmark::cleanupTestCase()
{
    // The editor goes before the keyring, so the keyring is still there while the editor is being
    // torn down.
    editor.reset();
    keyring.reset();
}

std::unique_ptr<LoopbackServer> UploadBenchmark::startServer(Protocol protocol, int rate)
{
    UploadTestServer::Options options;
    options.sftp = protocol != Ftp;
    options.user = user;
    options.password = password;
    options.rate = rate;
    // sftp -b logs in without a prompt: with a key.
    if (options.sftp) {
        options.authorizedKey = clientKeys.filePath(QStringLiteral("client.pub"));
    }
    auto server = UploadTestServer::start(root.path(), options, logs.filePath(options.sftp ? QStringLiteral("sftp.log") : QStringLiteral("ftp.log")));
    // The cast also yields null when no server was started; the null pointer is then returned, and
    // the callers check for it. An SFTP server's host key has to be made known before the first
    // client connects.
    if (auto sftp = dynamic_cast<LoopbackSftpServer *>(server.get())) {
        sshHome->setKnownHosts(sftp->knownHostsLine());
    }
    return server;
}

// Has to follow each start of a server, as it needs that server's port. The password is stored
// under the connection's own entryKey(), so it belongs to exactly the connection stored just
// before.
void UploadBenchmark::configure(Protocol protocol, quint16 port)
{
    const UploadConnection connection{protocol == Sftp, port, user, remoteFolder, QString()};
    connection.store();
    QVERIFY(LoopbackKeyring::store(UploadPasswordStore::serviceName(), connection.entryKey(), password));
}

UploadBenchmark::Upload UploadBenchmark::uploadThroughTheEditor(const QString &name)
{
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(name);
    Upload upload;
    QElapsedTimer timer;
    // A plain event loop, as the program runs: QTest's waiting sleeps between
    // its rounds of events, which would hold up every message of the transfer.
    QEventLoop loop;
    // Ends the wait after two minutes even if no job ever starts or finishes; toResult then stays
    // -1.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    auto uploader = editor->findChild<ImageUploader *>();
    // Connected after the window's own slots, so the result has been handled when these run.
    const auto connection = connect(uploader, &ImageUploader::started, this, [&](KJob *job) {
        upload.toJob = timer.elapsed();
        // The job exists only once started() is emitted, so its result is connected from in here.
        // With the loop as context the connection ends with this call, as it must, since the
        // lambda refers to local variables.
        connect(job, &KJob::result, &loop, [&](KJob *finished) {
            if (finished->error() == 0) {
                upload.toResult = timer.elapsed();
            } else {
                qWarning("upload failed: %s", qPrintable(finished->errorString()));
            }
            loop.quit();
        });
    });
    // Everything is connected before the click, so a job that starts while the click is still
    // being handled is caught as well.
    timer.start();
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("uploadBtn")), Qt::LeftButton);
    loop.exec();
    // The uploader lives on with the editor. Left connected, the lambda would run at the next
    // upload and write to variables that are gone.
    disconnect(connection);
    return upload;
}

qint64 UploadBenchmark::commandLineUpload(Protocol protocol, quint16 port, const QString &file, const QString &name)
{
    const QString remote = QLatin1Char('/') + remoteFolder + QLatin1Char('/') + name;
    if (protocol == Ftp) {
        // The two output options drop the progress meter but keep error messages, which
        // runClient() passes on. The remote path begins with a slash and so follows the port
        // directly.
        return runClient(QStringLiteral("curl"),
                         {QStringLiteral("--silent"),
                          QStringLiteral("--show-error"),
                          QStringLiteral("--user"),
                          user + QLatin1Char(':') + password,
                          QStringLiteral("-T"),
                          file,
                          QStringLiteral("ftp://127.0.0.1:%1%2").arg(port).arg(remote)});
    }
    // sftp takes its commands from a file. Truncating it leaves a single put command for each
    // call.
    QFile batch(clientKeys.filePath(QStringLiteral("batch")));
    if (!batch.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return -1;
    }
    batch.write(QStringLiteral("put %1 %2\n").arg(file, remote).toUtf8());
    // Closing writes out what is still buffered; the client, a separate process, could otherwise
    // read an incomplete command.
    batch.close();
    // IdentitiesOnly keeps ssh from offering other keys an agent may hold. Strict checking refuses
    // a host whose key is not in the known hosts file instead of asking about it.
    return runClient(QStringLiteral("sftp"),
                     {QStringLiteral("-q"),
                      QStringLiteral("-b"),
                      batch.fileName(),
                      QStringLiteral("-P"),
                      QString::number(port),
                      QStringLiteral("-i"),
                      clientKeys.filePath(QStringLiteral("client")),
                      QStringLiteral("-o"),
                      QStringLiteral("IdentitiesOnly=yes"),
                      QStringLiteral("-o"),
                      QStringLiteral("UserKnownHostsFile=") + knownHosts,
                      QStringLiteral("-o"),
                      QStringLiteral("StrictHostKeyChecking=yes"),
                      user + QStringLiteral("@127.0.0.1")});
}

void UploadBenchmark::againstTheCommandLine_data()
{
    // The protocol travels as an int because the private enum is not registered as a meta type;
    // the benchmark casts it back.
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("madeAhead");
    QTest::newRow("FTP, curl -T, the file made ahead") << int(Ftp) << true;
    QTest::newRow("SFTP, sftp -b, the file made ahead") << int(Sftp) << true;
    QTest::newRow("FTP, curl -T, the click right after an edit") << int(Ftp) << false;
    QTest::newRow("SFTP, sftp -b, the click right after an edit") << int(Sftp) << false;
}

void UploadBenchmark::againstTheCommandLine()
{
    QFETCH(int, protocol);
    QFETCH(bool, madeAhead);
    auto server = startServer(Protocol(protocol), 0);
    QVERIFY(server);
    configure(Protocol(protocol), server->port());
    // Waiting once is enough, because no round in this mode edits the picture.
    if (madeAhead) {
        QVERIFY(waitUntilMadeAhead());
    }

    // The first upload starts the transfer layer's worker; it is timed like the others.
    QList<qint64> vistrel;
    QList<qint64> toJob;
    QList<qint64> client;
    const QString prefix = protocol == Ftp ? QStringLiteral("ftp") : QStringLiteral("sftp");
    QString arrived;
    for (int round = 0; round < rounds; ++round) {
        const QString name = QStringLiteral("%1-vistrel-%2-%3").arg(prefix).arg(madeAhead ? QStringLiteral("ahead") : QStringLiteral("edited")).arg(round);
        if (!madeAhead) {
            // Not waited for: the click follows at once, so work still outstanding from the edit
            // falls into the timed span.
            edit(round + 1);
        }
        const Upload upload = uploadThroughTheEditor(name);
        QVERIFY(upload.toResult >= 0);
        vistrel << upload.toResult;
        toJob << upload.toJob;
        // The name typed into the editor has no extension; the file is expected to arrive with
        // .png added.
        arrived = root.filePath(remoteFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
        QVERIFY(QFile::exists(arrived));

        // The mode appears as a number here: the first FTP round with the file made ahead gives
        // ftp-client-1-0.png, next to ftp-vistrel-ahead-0.png from the editor.
        const QString clientName = QStringLiteral("%1-client-%2-%3.png").arg(prefix).arg(madeAhead).arg(round);
        const qint64 clientTime = commandLineUpload(Protocol(protocol), server->port(), arrived, clientName);
        QVERIFY(clientTime >= 0);
        client << clientTime;
        QFile sent(arrived);
        QFile received(root.filePath(remoteFolder + QLatin1Char('/') + clientName));
        QVERIFY(sent.open(QIODevice::ReadOnly) && received.open(QIODevice::ReadOnly));
        // A client that sent only part of the file would look fast, so its time counts only if
        // both files are identical.
        QVERIFY(sent.readAll() == received.readAll());
    }
    QList<qint64> transfer;
    for (int round = 0; round < rounds; ++round) {
        // Subtracted round by round, because a difference of medians is not the median of the
        // differences. Results of 100, 200 and 300 with starts at 90, 20 and 30 give transfers of
        // 10, 180 and 270, median 180, whereas 200 - 30 is 170.
        transfer << vistrel.at(round) - toJob.at(round);
    }
    const char *clientName = protocol == Ftp ? "curl -T" : "sftp -b";
    // The goal is only printed and does not decide whether the run passes. The ratio is taken in
    // doubles: 90 ms against 60 ms is 1.50, where whole numbers would give 1. The size is that of
    // the last round's file.
    qInfo("%s, %s, %lld bytes, median of %d: Vistrel %lld ms from the click to the result, %s %lld ms, ratio %.2f (goal <= 1.5)",
          protocol == Ftp ? "FTP" : "SFTP",
          madeAhead ? "the file made ahead" : "the click right after an edit",
          QFileInfo(arrived).size(),
          rounds,
          median(vistrel),
          clientName,
          median(client),
          double(median(vistrel)) / double(median(client)));
    // The client's median still includes its launch and login, even where it is set against the
    // transfer alone.
    qInfo("  of which before the transfer starts (keyring, flattening) %lld ms; the transfer alone %lld ms, %.2f times %s",
          median(toJob),
          median(transfer),
          double(median(transfer)) / double(median(client)),
          clientName);
    qInfo("  each round, Vistrel: %s; the transfer alone: %s; %s: %s",
          qPrintable(joined(vistrel)),
          qPrintable(joined(transfer)),
          clientName,
          qPrintable(joined(client)));
}

void UploadBenchmark::progressDuringAThrottledTransfer_data()
{
    QTest::addColumn<int>("protocol");
    QTest::newRow("FTP") << int(Ftp);
    QTest::newRow("SFTP") << int(Sftp);
}

void UploadBenchmark::progressDuringAThrottledTransfer()
{
    QFETCH(int, protocol);
    auto server = startServer(Protocol(protocol), throttledRate);
    QVERIFY(server);
    configure(Protocol(protocol), server->port());

    // The dialog exists from the first upload of this run on.
    QElapsedTimer clock;
    clock.start();
    // Pairs of time and bar value. The first entry marks the start of the transfer with value 0
    // and is not a move of the bar.
    QList<QPair<qint64, int>> moves;
    QMetaObject::Connection barConnection;
    auto uploader = editor->findChild<ImageUploader *>();
    const auto started = connect(uploader, &ImageUploader::started, this, [&] {
        moves.clear();
        moves << qMakePair(clock.elapsed(), 0);
        barConnection = connect(uploader->progressDialog()->progressBar(), &QProgressBar::valueChanged, this, [&](int value) {
            moves << qMakePair(clock.elapsed(), value);
        });
    });
    const Upload upload = uploadThroughTheEditor(QStringLiteral("throttled-%1").arg(protocol));
    const qint64 end = clock.elapsed();
    // Both lambdas refer to local variables, while the uploader stays in use for the next row. If
    // no upload started, barConnection is empty and disconnecting it does nothing.
    disconnect(started);
    disconnect(barConnection);
    // Has to come before moves.first() is used: a result implies that started() was emitted, so
    // the list has at least its first entry.
    QVERIFY(upload.toResult >= 0);

    // The longest time the bar stood still between the start of the transfer and its result.
    qint64 longest = 0;
    QStringList steps;
    for (int i = 0; i < moves.size(); ++i) {
        // The last entry is measured up to the end. Entries at 1000, 1200 and 1500 ms with the end
        // at 1600 stand still for 200, 300 and 100 ms, so the longest is 300; with values 0, 40
        // and 100 the steps read 0@0 40@200 100@500.
        const qint64 next = i + 1 < moves.size() ? moves.at(i + 1).first : end;
        longest = std::max(longest, next - moves.at(i).first);
        steps << QStringLiteral("%1%@%2").arg(moves.at(i).second).arg(moves.at(i).first - moves.first().first);
    }
    qInfo("%s at %d bytes/s: %lld ms of transfer, %d moves of the bar, longest still %lld ms (goal <= 250)",
          protocol == Ftp ? "FTP" : "SFTP",
          throttledRate,
          end - moves.first().first,
          int(moves.size()) - 1,
          longest);
    qInfo("  %s", qPrintable(steps.join(QLatin1Char(' '))));
}

int main(int argc, char **argv)
{
    // Set before anything looks up a path, so that QStandardPaths gives test locations from the
    // start.
    QStandardPaths::setTestModeEnabled(true);
    // Precedes vistrelAboutData(), so that texts translated there already use this domain.
    KLocalizedString::setApplicationDomain("vistrel");
    QApplication app(argc, argv);
    const KAboutData aboutData = vistrelAboutData();
    KAboutData::setApplicationData(aboutData);
    // Declared after the application and so destroyed before it, since the widgets it owns must
    // not outlive QApplication.
    UploadBenchmark benchmark;
    return QTest::qExec(&benchmark, argc, argv);
}

#include "uploadbenchmark.moc"
