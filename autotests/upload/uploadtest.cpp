// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Uploading from the editor window to real FTP and SFTP servers on loopback:
// what arrives on the server, the progress dialog, the clipboard, the
// notifications, cancelling, failures, the SFTP host keys and the password
// from the keyring or, without one, from a prompt.

#include "applicationtestmain.h"
#include "testsettings.h"
#include "vistrelapplication.h"

#include "aboutdata.h"
#include "clipboardreader.h"
#include "imageencoder.h"
#include "inputdriver.h"
#include "kiopasswordserver.h"
#include "loopbackftpserver.h"
#include "loopbackkeyring.h"
#include "loopbacksftpserver.h"
#include "modaldialoganswerer.h"
#include "notificationlog.h"
#include "picturecompare.h"
#include "preparedimagefile.h"
#include "recentcaptures.h"
#include "settings.h"
#include "shownwindows.h"
#include "snapshotcanvas.h"
#include "snapshotpreview.h"
#include "sshhome.h"
#include "testfiles.h"
#include "trayicon.h"
#include "uploadconnection.h"
#include "uploadpasswordstore.h"
#include "uploadprogressdialog.h"
#include "uploadtestserver.h"
#include "vistrelsettingsdialog.h"
#include "xdotool.h"

#include <KLineEdit>
#include <KLocalizedString>
#include <KPageWidgetModel>
#include <KPasswordDialog>
#include <KProtocolManager>
#include <KSharedConfig>

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace
{
// Goes into each URL, keyring entry and server account of these tests. The URL scan in
// passwordSpellings looks for this name followed by a colon, so it must hold no character that a
// URL encodes.
const QString user = QStringLiteral("shooter");
// Characters a URL encodes, to see the password in none of its spellings.
const QString password = QStringLiteral("pa:ss w@rd/?%");
// Folder below the served root, created anew by init. serverFiles and arrivedPath look only here,
// so an upload to another folder would count as not arrived.
const QString remoteFolder = QStringLiteral("shots");

// Colour depends on position, so a shifted, cropped or mirrored picture compares unequal: the
// pixel at (10, 20) is red 10, green 50, blue 60. Red and green repeat after 256 columns, so (256,
// 0) looks like (0, 0) again.
QImage pattern(const QSize &size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, (x + 2 * y) % 256, (y * 3) % 256));
        }
    }
    return image;
}

/// A picture whose PNG is large: noise does not compress.
QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run, so its encoded size, and with it the time
    // a throttled transfer needs, does not vary between runs.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        // Whole pixels are written straight into the row, which is much faster than setPixel for a
        // picture of several million pixels. Format_RGB32 keeps one 32-bit word per pixel with the
        // top byte set to 0xff, hence the constant that is OR-ed in.
        auto line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
        }
    }
    return image;
}

// The bytes Save writes for the picture.
QByteArray encoded(const QImage &image, const QByteArray &format)
{
    // Goes through the program's own ImageEncoder and not QImage::save, because the result is
    // compared byte for byte with an uploaded or saved file. Another encoder, or other encoder
    // settings, would give different bytes for the same pixels.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ImageEncoder(&buffer, format).write(image);
    return buffer.data();
}

quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The probe closes when it leaves scope, so nothing
    // listens on the returned number and a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// Every message this process logged, the transfer layer's in-process ones too.
QStringList loggedMessages;
// The handler that was installed before recordMessage, set in initTestCase. Messages are handed on
// to it so that QTest still prints them and can act on them.
QtMessageHandler passedOn = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Kept until cleanup has searched the list for the password; the message is then passed on
    // unchanged.
    loggedMessages << message;
    passedOn(type, context, message);
}

/// Every spelling of the password that must never be shown.
QStringList passwordSpellings()
{
    // The password holds characters with a meaning in URLs, so it can turn up in a text in more
    // than one form, for example with the space as %20 and the percent sign as %25. The forms are
    // taken from QUrl itself and not written out by hand.
    QUrl url(QStringLiteral("ftp://127.0.0.1/"));
    url.setUserName(user);
    url.setPassword(password);
    QStringList spellings{password, url.password(QUrl::FullyEncoded), url.password(QUrl::PrettyDecoded)};
    // As it stands inside a whole URL in each of its text forms.
    for (const QUrl::FormattingOptions format : {QUrl::FormattingOptions(QUrl::PrettyDecoded), QUrl::FormattingOptions(QUrl::FullyEncoded)}) {
        const QString text = url.toString(format);
        const int start = text.indexOf(user + QLatin1Char(':')) + user.size() + 1;
        spellings << text.mid(start, text.lastIndexOf(QLatin1Char('@')) - start);
    }
    // Forms that happen to coincide are searched for once.
    spellings.removeDuplicates();
    return spellings;
}
}

// A test usually goes through ensureKeyring, startServer, trust, configure, keepPassword,
// openEditor, clickUpload and waitForResult, and then looks at the dialog, the served folder and
// the notification. QTest runs the slots in the order of their declaration, which matters here: a
// test that calls ensureKeyring must not move ahead of those that need a session without one.
class UploadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each data row, and cleanup after each, also after a failed one. Settings, served
    // folder and dialog answerer are therefore new for every row, while the keyring, the SSH home
    // and the log files live on through the whole run.
    void init();
    void cleanup();
    void cleanupTestCase();

    // Without a keyring: these run first, as the keyring library keeps its
    // first connection to the service for the whole process.
    void missingConnectionAsksFirst_data();
    void missingConnectionAsksFirst();
    void withoutKeyringThePasswordIsAskedOnce();

    void pictureArrivesWhole_data();
    void pictureArrivesWhole();
    void cancelStopsTheTransfer_data();
    void cancelStopsTheTransfer();
    void failureIsReported_data();
    void failureIsReported();
    void loginGoesWithTheUserName_data();
    void loginGoesWithTheUserName();
    void transferLayerNeverAsks_data();
    void transferLayerNeverAsks();
    void lostServerIsToldAndItsPartialFileGoes();
    void unreachableServerIsNamed_data();
    void unreachableServerIsNamed();
    void trayMenuOpensWhileTheDialogShows();
    void secondUploadReusesTheDialog();
    void ftpProgressFollowsWhatTheServerHolds();
    void fileMadeAheadFollowsTheEdits_data();
    void fileMadeAheadFollowsTheEdits();
    void sftpHostKey_data();
    void sftpHostKey();

private:
    // Travels through the data tables as an int and is cast back with Protocol(protocol), so the
    // enum needs no registration as a meta type.
    enum Protocol { Ftp, Sftp };

    // Tests that need no throttling or dropped connection leave rate and dropAfter at 0. A port is
    // passed only to bring a server back at its former address; the others ask the started server
    // for its port. The caller owns the result and checks it for null.
    std::unique_ptr<LoopbackServer> startServer(Protocol protocol,
                                                int rate = 0,
                                                qint64 dropAfter = 0,
                                                const QString &hostKey = QString(),
                                                const QString &authorizedKey = QString(),
                                                quint16 port = 0);
    /// What the servers of @p protocol logged since @p from bytes of their log.
    QString serverLog(Protocol protocol, qint64 from = 0) const;
    // Taken before a server starts and passed to serverLog later, so that a test reads only what
    // its own server wrote. The log file is shared by all servers of a protocol.
    qint64 serverLogSize(Protocol protocol) const;
    void configure(Protocol protocol, quint16 port, const QString &directory = remoteFolder, const QString &clipboard = QString());
    /// Stores @p secret in the keyring as the password of the server on @p port.
    bool keepPassword(Protocol protocol, quint16 port, const QString &secret);
    /// What a password prompt showed.
    struct PasswordPrompt {
        // The dialog's whole description, for checking the wording.
        QString text;
        // Content of the visible field that is neither a password field nor empty; stays empty
        // when the prompt has no such field.
        QString user;
        bool userReadOnly = false;
        // Set when the prompt shows a visible check box, which is taken as the offer to keep the
        // password.
        bool offersKeyring = false;
    };
    /// Expects the upload's password prompt and types @p typed into it, or declines it when that is null.
    void expectPasswordPrompt(PasswordPrompt *seen, const QString &typed, bool keep = false);
    // Does nothing for an FTP server, so tests that run with both protocols can call it without a
    // condition.
    void trust(LoopbackServer *server);
    void ensureKeyring();
    void openEditor(const QImage &picture);
    void draw(const QString &tool, const QPointF &from, const QPointF &to);
    void clickUpload();
    // Null as long as the editor has no such dialog, which is how a test sees that no upload was
    // started.
    UploadProgressDialog *progressDialog() const;
    /// Waits until the upload has ended: the dialog hidden or showing Close.
    bool waitForResult(int timeout = 30000) const;
    QString logText() const;
    /// Empty when the screen shows all the lines of the dialog's @p label, else what differs.
    QString shownWhole(const char *label) const;
    // Null when the dialog currently lacks that button. Cancel and Close replace each other, so a
    // null result also tells whether the transfer is still running or has ended.
    QPushButton *dialogButton(QDialogButtonBox::StandardButton which) const;
    QStringList serverFiles() const;
    QString arrivedPath(const QString &name) const;
    QImage shownPicture() const;
    /// Closing the editor asks about the picture; the question is answered with Cancel.
    bool closingAsks();
    QString clipboardOfAnotherClient();

    // The folder the servers offer as their root. Being on the local disk, it lets a test look at
    // arrived files directly and not through the protocol.
    std::unique_ptr<QTemporaryDir> root;
    // Unlike root, this folder lasts for the whole run, and the servers, the keyring and the
    // password server put their log files into it.
    QTemporaryDir logs;
    // Answers the modal dialogs and remembers their texts. Expectations have to be registered
    // before the action that opens the dialog; one left over fails the row in cleanup.
    std::unique_ptr<ModalDialogAnswerer> answerer;
    // Null until the first call of ensureKeyring, and then kept for all later tests.
    std::unique_ptr<LoopbackKeyring> keyring;
    std::unique_ptr<SshHome> sshHome;
    // A QPointer, since a closed editor may delete itself and one test deletes it on purpose;
    // cleanup then sees null and leaves it alone.
    QPointer<SnapshotPreview> editor;
    // Texts of the progress dialog and of the answered dialogs, gathered by cleanup for its search
    // for the password.
    QStringList shownTexts;
};

void UploadTest::initTestCase()
{
    // Points QStandardPaths of this process at test folders, so the user's own configuration and
    // state stay untouched. It has to come before anything asks for a path. Worker processes
    // started later do not inherit this switch.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(logs.isValid());
    // Before any transfer starts a worker: the workers inherit it.
    sshHome = std::make_unique<SshHome>();
    QVERIFY(sshHome->isValid());
    // The first tests need a session without a keyring. A failure here makes QTest skip all test
    // functions, which is wanted, as their results would mean nothing.
    QVERIFY2(!LoopbackKeyring::isRunning(), "the session must start without a keyring");
    QVERIFY2(NotificationLog::isRecording(), "the session's notification recorder is needed");
    // After QTest's own handler is in place, to pass the messages on to it.
    passedOn = qInstallMessageHandler(recordMessage);
}

void UploadTest::init()
{
    // Goes first, so that no connection configured by the previous row is left when the new editor
    // reads the settings.
    TestSettings::reset();
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Only this folder is made. The folder named "missing" must not exist, as the failure test
    // uploads to it and later checks that it was not created.
    QVERIFY(QDir(root->path()).mkpath(remoteFolder));
    answerer = std::make_unique<ModalDialogAnswerer>();
    // The tests read and click this dialog themselves. It has to be named again for each new
    // answerer, as closingAsks does too.
    answerer->leaveAlone(QStringLiteral("uploadProgressDialog"));
    shownTexts.clear();
}

void UploadTest::cleanup()
{
    if (editor) {
        // Read before the editor is deleted, because the dialog is found among the editor's
        // children and its labels go with it.
        if (UploadProgressDialog *dialog = progressDialog()) {
            shownTexts << dialog->labelText() << logText();
        }
        // With the attribute off, the delete below is the only one; closing the window on the way
        // cannot schedule another.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor.data();
    }
    // Two halves of one rule: no dialog came that the test did not expect, and each expected one
    // came. The texts seen are copied out afterwards, before the answerer is destroyed.
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(answerer->unexpected.join(QLatin1Char('\n'))));
    QVERIFY(answerer->allAnswered());
    shownTexts << answerer->seen;
    answerer.reset();
    // The password shows nowhere: not in the dialogs, not in a notification.
    const QString notifications = QString::fromUtf8(NotificationLog::contents());
    for (const QString &spelling : passwordSpellings()) {
        QVERIFY2(!notifications.contains(spelling), "a notification shows the password");
        for (const QString &text : std::as_const(shownTexts)) {
            QVERIFY2(!text.contains(spelling), qPrintable(text));
        }
    }
    // Nor in a log, with every category of the program and of the transfer layer on.
    for (const QString &spelling : passwordSpellings()) {
        for (const QString &message : std::as_const(loggedMessages)) {
            QVERIFY2(!message.contains(spelling), qPrintable(message));
        }
    }
    // Emptied only after the search, so messages written between two tests are covered by the
    // search of the next one.
    loggedMessages.clear();
    // Nor in the configuration file.
    QVERIFY(!readFile(TestSettings::configPath()).contains(password.toUtf8()));
    // Nor in the state file, which keeps the recent captures.
    const QByteArray state = readFile(QStandardPaths::locate(QStandardPaths::AppDataLocation, KSharedConfig::openStateConfig()->name()));
    for (const QString &spelling : passwordSpellings()) {
        QVERIFY2(!state.contains(spelling.toUtf8()), state.constData());
    }
}

// Ends the keyring while QTest is still running the test object, and so before the log folder it
// was given goes away.
void UploadTest::cleanupTestCase()
{
    keyring.reset();
}

std::unique_ptr<LoopbackServer>
UploadTest::startServer(Protocol protocol, int rate, qint64 dropAfter, const QString &hostKey, const QString &authorizedKey, quint16 port)
{
    UploadTestServer::Options options;
    // The root handed over below is the parent of remoteFolder, so the path /shots on the server
    // is the folder that serverFiles lists.
    options.sftp = protocol != Ftp;
    options.user = user;
    options.password = password;
    options.rate = rate;
    options.dropAfter = dropAfter;
    options.port = port;
    options.hostKey = hostKey;
    options.authorizedKey = authorizedKey;
    return UploadTestServer::start(root->path(), options, logs.filePath(protocol == Ftp ? QStringLiteral("ftp.log") : QStringLiteral("sftp.log")));
}

qint64 UploadTest::serverLogSize(Protocol protocol) const
{
    // A log that does not exist yet has size 0, so the offset is right for the first server of a
    // protocol as well.
    return QFileInfo(logs.filePath(protocol == Ftp ? QStringLiteral("ftp.log") : QStringLiteral("sftp.log"))).size();
}

QString UploadTest::serverLog(Protocol protocol, qint64 from) const
{
    // The offset counts bytes, so the cut is made before the conversion to text, where a character
    // may take several bytes.
    return QString::fromUtf8(readFile(logs.filePath(protocol == Ftp ? QStringLiteral("ftp.log") : QStringLiteral("sftp.log"))).mid(int(from)));
}

void UploadTest::ensureKeyring()
{
    // Made on first use and then kept, since the keyring library holds on to its first connection
    // and a second service would not be reached. A failed check inside a helper like this one
    // marks the test as failed but returns only from the helper.
    if (!keyring) {
        keyring = std::make_unique<LoopbackKeyring>(logs.filePath(QStringLiteral("keyring.log")));
        QVERIFY(keyring->waitUntilReady());
    }
}

void UploadTest::trust(LoopbackServer *server)
{
    // FTP has no host keys, so the cast gives null and nothing is written. For SFTP the server's
    // key becomes the known one, without which the upload would stop at the question about an
    // unknown key.
    if (auto sftp = dynamic_cast<LoopbackSftpServer *>(server)) {
        QVERIFY(sshHome->setKnownHosts(sftp->knownHostsLine()));
    }
}

void UploadTest::configure(Protocol protocol, quint16 port, const QString &directory, const QString &clipboard)
{
    // Stores everything about the connection but the password, which goes into the keyring
    // separately through keepPassword or is typed into the prompt.
    UploadConnection{protocol == Sftp, port, user, directory, clipboard}.store();
}

bool UploadTest::keepPassword(Protocol protocol, quint16 port, const QString &secret)
{
    // The entry's key is built from a connection without folder and clipboard text, while the one
    // being uploaded to has them. The password is therefore found only as long as neither of the
    // two is part of the key.
    return LoopbackKeyring::store(UploadPasswordStore::serviceName(), UploadConnection{protocol == Sftp, port, user, QString(), QString()}.entryKey(), secret);
}

void UploadTest::expectPasswordPrompt(PasswordPrompt *seen, const QString &typed, bool keep)
{
    // Runs later, when the prompt appears, so the struct behind the pointer must outlive the
    // upload; the tests keep it as a local variable up to their last check. The other values are
    // captured by copy.
    answerer->expect([seen, typed, keep](QWidget *dialog) {
        auto passwordDialog = qobject_cast<KPasswordDialog *>(dialog);
        if (!passwordDialog) {
            qWarning("not the password prompt: %s", qPrintable(ModalDialogAnswerer::describe(dialog)));
            // A dialog of another kind is closed as well, since a modal one left open would keep
            // the test waiting until its timeout.
            if (auto other = qobject_cast<QDialog *>(dialog)) {
                other->reject();
            }
            return;
        }
        seen->text = ModalDialogAnswerer::describe(dialog);
        QLineEdit *field = nullptr;
        const auto edits = dialog->findChildren<QLineEdit *>();
        for (QLineEdit *edit : edits) {
            // The dialog class also contains fields it does not show in every mode; what the user
            // cannot see must not be reported as shown.
            if (!edit->isVisible()) {
                continue;
            }
            if (edit->echoMode() == QLineEdit::Password) {
                field = edit;
            } else if (!edit->text().isEmpty()) {
                seen->user = edit->text();
                seen->userReadOnly = edit->isReadOnly();
            }
        }
        const auto boxes = dialog->findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes) {
            if (box->isVisible()) {
                seen->offersKeyring = true;
                box->setChecked(keep);
            }
        }
        // A null string declines. An empty string that is not null does not: nothing would be
        // typed and the Return below would confirm an empty password.
        if (!field || typed.isNull()) {
            passwordDialog->reject();
            return;
        }
        // The keys are typed like a user's, and Return in the field confirms the prompt, so the
        // dialog's own path for accepting is exercised.
        field->setFocus();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

void UploadTest::openEditor(const QImage &picture)
{
    editor = new SnapshotPreview(QPixmap::fromImage(picture));
    editor->show();
    // The clicks and screen grabs that follow need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    // An annotation, drawn as a user draws it.
    draw(QStringLiteral("boxBtn"), QPointF(30, 30), QPointF(150, 110));
}

void UploadTest::draw(const QString &tool, const QPointF &from, const QPointF &to)
{
    // The tool is chosen by the object name of its button. The two points are scene coordinates,
    // that is, pixels of the picture and not of the window.
    QTest::mouseClick(editor->findChild<QPushButton *>(tool), Qt::LeftButton);
    InputDriver::forScene(editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"))).drag(from, to);
}

void UploadTest::clickUpload()
{
    // Returns without waiting for the upload. Expected questions are registered before this call
    // and the end is awaited with waitForResult.
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("uploadBtn")), Qt::LeftButton);
}

UploadProgressDialog *UploadTest::progressDialog() const
{
    return editor ? editor->findChild<UploadProgressDialog *>() : nullptr;
}

bool UploadTest::waitForResult(int timeout) const
{
    // The dialog appears first (after the keyring's answer), then ends hidden or with Close.
    const bool shown = QTest::qWaitFor(
        [this] {
            return progressDialog() && progressDialog()->isVisible();
        },
        10000);
    return shown
        && QTest::qWaitFor(
               [this] {
                   UploadProgressDialog *dialog = progressDialog();
                   return !dialog->isVisible() || (dialogButton(QDialogButtonBox::Close) && dialogButton(QDialogButtonBox::Close)->isVisible());
               },
               timeout);
}

QString UploadTest::logText() const
{
    // Needs an existing progress dialog, so it is called only after an upload has shown one.
    auto label = progressDialog()->findChild<QLabel *>(QStringLiteral("logTextLabel"));
    // The row is rich text; what the user reads is its plain form.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QString UploadTest::shownWhole(const char *name) const
{
    auto label = progressDialog()->findChild<QLabel *>(QString::fromLatin1(name));
    // The label as it draws itself with all its lines at its width.
    QLabel whole;
    whole.setTextFormat(label->textFormat());
    whole.setWordWrap(label->wordWrap());
    whole.setFont(label->font());
    whole.setPalette(label->palette());
    whole.setText(label->text());
    // The height all lines need at the label's present width. If the layout gave the label less,
    // the grabbed area below reaches into the neighbouring widget and the pictures differ.
    const int height = label->heightForWidth(label->width());
    whole.resize(label->width(), height);
    const QImage expected = whole.grab().toImage();
    // A window of its own draws glyphs a shade apart: only what is clearly
    // another picture counts, such as a line cut off by the widget below.
    int differing = 0;
    // Grabs the screen again on each turn, since the window may not have been painted completely
    // the first time. The count of the last turn is the one that gets reported.
    const bool shown = QTest::qWaitFor([&] {
        const QPoint origin = label->mapToGlobal(QPoint(0, 0));
        const QImage onScreen = label->screen()->grabWindow(0, origin.x(), origin.y(), label->width(), height).toImage().convertToFormat(QImage::Format_RGB32);
        // On a scaled screen the grab has more pixels than the label has units, so the expected
        // picture is brought to the size of the grab before the comparison.
        const QImage drawn = expected.convertToFormat(QImage::Format_RGB32).scaled(onScreen.size());
        differing = 0;
        for (int y = 0; y < onScreen.height(); ++y) {
            for (int x = 0; x < onScreen.width(); ++x) {
                const QRgb a = onScreen.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                // The channel that differs most decides: (200, 200, 200) against (150, 210, 190)
                // gives 50 and is let pass, while black text on a light ground is far above 64.
                if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 64) {
                    ++differing;
                }
            }
        }
        // Fewer than one pixel in 200 may differ. For an area of 300 × 40, or 12000 pixels, 59
        // pass (11800 < 12000) and 60 do not. An empty grab gives 0 < 0 and so does not pass
        // either.
        return differing * 200 < onScreen.width() * onScreen.height();
    });
    // An empty string stands for success, so that a QCOMPARE with QString() prints the measured
    // numbers when it fails.
    return shown ? QString() : QStringLiteral("%1: %2 of %3 × %4 pixels differ").arg(QString::fromLatin1(name)).arg(differing).arg(label->width()).arg(height);
}

QPushButton *UploadTest::dialogButton(QDialogButtonBox::StandardButton which) const
{
    auto buttons = progressDialog() ? progressDialog()->findChild<QDialogButtonBox *>() : nullptr;
    return buttons ? buttons->button(which) : nullptr;
}

QStringList UploadTest::serverFiles() const
{
    // Hidden files are listed too, so a leftover under a dotted name would not escape the checks
    // for an empty folder.
    return QDir(root->filePath(remoteFolder)).entryList(QDir::Files | QDir::Hidden);
}

QString UploadTest::arrivedPath(const QString &name) const
{
    return root->filePath(remoteFolder + QLatin1Char('/') + name);
}

QImage UploadTest::shownPicture() const
{
    auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    // Takes the picture from the screen and not from the editor's data, so that it is what a user
    // sees. One screen pixel is grabbed per scene unit, which requires an unscaled canvas that
    // shows the whole picture with no other window above it.
    const QRect shown = canvas->mapFromScene(canvas->sceneRect()).boundingRect();
    const QPoint origin = canvas->viewport()->mapToGlobal(shown.topLeft());
    return canvas->screen()
        ->grabWindow(0, origin.x(), origin.y(), int(canvas->sceneRect().width()), int(canvas->sceneRect().height()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool UploadTest::closingAsks()
{
    // Set by the handler while close() is still running and read right after it, so the question
    // has to be asked inside that call.
    bool asked = false;
    answerer->expect([&asked](QWidget *dialog) {
        // A dialog with another title gets Cancel too, but leaves the result false.
        asked = dialog->windowTitle().contains(QStringLiteral("Save image"));
        ModalDialogAnswerer::clickButton(dialog, QStringLiteral("Cancel"));
    });
    const bool closed = editor->close();
    // A pending expectation would make allAnswered fail in cleanup, so the answerer is replaced.
    // The result is false then, and also when the editor closed in spite of Cancel.
    if (!asked) {
        // Nothing was asked: the handler waits for a dialog that never came.
        answerer = std::make_unique<ModalDialogAnswerer>();
        answerer->leaveAlone(QStringLiteral("uploadProgressDialog"));
    }
    return asked && !closed;
}

QString UploadTest::clipboardOfAnotherClient()
{
    // Read through ClipboardReader and not through QClipboard, which in the process that set the
    // text would just hand back its own data.
    return ClipboardReader::text();
}

void UploadTest::missingConnectionAsksFirst_data()
{
    QTest::addColumn<bool>("serverSet");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("settingsShown");

    // Nothing is configured in the rows with false, so they see the settings as init reset them.
    // Port 0 shows that a stored connection can still count as missing.
    QTest::newRow("the defaults, Yes opens the upload page") << false << "Yes" << true;
    QTest::newRow("port 0, Yes opens the upload page") << true << "Yes" << true;
    QTest::newRow("No starts nothing") << false << "No" << false;
}

void UploadTest::missingConnectionAsksFirst()
{
    QFETCH(bool, serverSet);
    QFETCH(QString, answer);
    QFETCH(bool, settingsShown);
    if (serverSet) {
        configure(Ftp, 0);
    }
    openEditor(pattern());
    QString question;
    answerer->expect([&question, answer](QWidget *dialog) {
        question = ModalDialogAnswerer::describe(dialog);
        ModalDialogAnswerer::clickButton(dialog, answer);
    });
    clickUpload();
    // Waits for the question to be answered and also for it to be gone, as the settings dialog
    // appears only as a consequence of the answer.
    QVERIFY(QTest::qWaitFor([this] {
        return answerer->allAnswered() && !QApplication::activeModalWidget();
    }));
    QVERIFY2(question.startsWith(QStringLiteral("Missing connection configuration | To upload the screenshot you must configure a connection.\nDo it now?")),
             qPrintable(question));
    // No dialog was even created, so declining or configuring does not start a transfer.
    QVERIFY(!progressDialog());

    VistrelSettingsDialog *settings = nullptr;
    (void)QTest::qWaitFor(
        [&settings] {
            const QList<VistrelSettingsDialog *> shown = ShownWindows::all<VistrelSettingsDialog>();
            settings = shown.isEmpty() ? nullptr : shown.last();
            return settings != nullptr;
        },
        settingsShown ? 5000 : 300);
    // An expected dialog gets up to 5 seconds. For the row where none may come the whole 300 ms
    // are waited out, since an absence cannot be signalled.
    QCOMPARE(settings != nullptr, settingsShown);
    if (settings) {
        // Existing is not enough: the page must be the current one, with its server field visible.
        QVERIFY(settings->currentPage()->widget()->findChild<QWidget *>(QStringLiteral("FtpUploadSettingsPage")));
        QVERIFY(settings->findChild<QLineEdit *>(QStringLiteral("kcfg_Server"))->isVisible());
        settings->close();
        settings->deleteLater();
    }
    QVERIFY(serverFiles().isEmpty());
}

void UploadTest::withoutKeyringThePasswordIsAskedOnce()
{
    // Does without ensureKeyring on purpose, as the prompt for a session without a keyring is what
    // is tested.
    auto server = startServer(Ftp);
    QVERIFY(server);
    configure(Ftp, server->port());
    openEditor(pattern());
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("asked"));

    QString prompt;
    // Registered once for two uploads. A second prompt would be an unexpected dialog and fail in
    // cleanup.
    answerer->expect([&prompt](QWidget *dialog) {
        auto passwordDialog = qobject_cast<KPasswordDialog *>(dialog);
        if (!passwordDialog) {
            qWarning("not the password prompt");
            return;
        }
        prompt = ModalDialogAnswerer::describe(dialog);
        QLineEdit *field = nullptr;
        const auto edits = dialog->findChildren<QLineEdit *>();
        for (QLineEdit *edit : edits) {
            if (edit->isVisible() && edit->echoMode() == QLineEdit::Password) {
                field = edit;
            }
        }
        if (!field) {
            qWarning("no password field in the prompt");
            passwordDialog->reject();
            return;
        }
        field->setFocus();
        QTest::keyClicks(field, password);
        QTest::keyClick(field, Qt::Key_Return);
    });
    clickUpload();
    QVERIFY(waitForResult());
    // The prompt has to say why it asks, and not just ask.
    QVERIFY2(prompt.contains(QStringLiteral("No keyring")), qPrintable(prompt));
    QVERIFY2(QFile::exists(arrivedPath(QStringLiteral("asked.png"))), qPrintable(logText()));

    // Kept for this run: the second upload asks nothing.
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("again"));
    clickUpload();
    QVERIFY(waitForResult());
    QVERIFY(QFile::exists(arrivedPath(QStringLiteral("again.png"))));
    // Counts the dialogs of both uploads together, so the second one used the password kept in
    // memory.
    QCOMPARE(answerer->seen.size(), 1);
    // The password store is shared by the whole process and would carry this password into later
    // tests. The system might give a later server the same port, which would then find a password
    // it should have to ask for.
    UploadPasswordStore::self()->setSessionPassword(UploadConnection{false, server->port(), user, QString(), QString()}.entryKey(), QString());
}

void UploadTest::pictureArrivesWhole_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("format");
    // Ctrl+U instead of the button.
    QTest::addColumn<bool>("byKey");

    QTest::newRow("FTP, PNG") << int(Ftp) << "png" << false;
    QTest::newRow("FTP, JPEG") << int(Ftp) << "jpg" << false;
    QTest::newRow("SFTP, PNG") << int(Sftp) << "png" << false;
    QTest::newRow("SFTP, JPEG") << int(Sftp) << "jpg" << false;
    QTest::newRow("FTP, PNG, with Ctrl+U") << int(Ftp) << "png" << true;
}

void UploadTest::pictureArrivesWhole()
{
    QFETCH(int, protocol);
    QFETCH(QString, format);
    QFETCH(bool, byKey);
    // From here on the session has a keyring, which stays until cleanupTestCase.
    ensureKeyring();
    auto server = startServer(Protocol(protocol));
    QVERIFY(server);
    trust(server.get());
    // The clipboard text is a template: %filename in it is replaced by the name of the uploaded
    // file, here whole.png or whole.jpg.
    configure(Protocol(protocol), server->port(), remoteFolder, QStringLiteral("https://shots.example/%filename"));
    QVERIFY(keepPassword(Protocol(protocol), server->port(), password));

    openEditor(pattern());
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("whole"));
    editor->findChild<QComboBox *>(QStringLiteral("formatCmbBox"))->setCurrentText(format);
    const NotificationLog notifications;
    if (byKey) {
        // The key goes to the widget with the focus, and without an active window focusWidget()
        // would be null.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    } else {
        clickUpload();
    }
    QVERIFY(waitForResult());
    // A hidden dialog is the sign of success; when it is still open, its text is printed as the
    // reason.
    QVERIFY2(!progressDialog()->isVisible(), qPrintable(logText()));
    const QString name = QStringLiteral("whole.") + format;
    // The whole list is compared, so a partial file left beside the finished one fails as well.
    QCOMPARE(serverFiles(), QStringList{name});

    // A PNG holds the pixels the editor shows; a JPEG is what Save writes.
    const QByteArray imageFormat = format == QLatin1String("jpg") ? QByteArray("jpeg") : QByteArray("png");
    const QByteArray arrived = readFile(arrivedPath(name));
    QCOMPARE(QImageReader(arrivedPath(name)).format(), imageFormat);
    if (imageFormat == "png") {
        // A compositing window manager shows the editor without the closed progress dialog a frame or more later.
        QTRY_COMPARE(shownPicture(), QImage::fromData(arrived).convertToFormat(QImage::Format_RGB32));
    } else {
        // JPEG loses detail, so its pixels cannot be compared with the screen. The bytes must
        // equal those the encoder makes of the final picture.
        QVERIFY(arrived == encoded(editor->getFinalPixmap().toImage(), imageFormat));
    }
    // Readable by everyone, writable by its owner only.
    const QFileDevice::Permissions mode = QFileInfo(arrivedPath(name)).permissions();
    QVERIFY(mode & QFileDevice::ReadOther);
    QVERIFY(!(mode & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));

    // What the dialog said: where to, without the password.
    QCOMPARE(progressDialog()->labelText(),
             QStringLiteral("Uploading to %1://%2@127.0.0.1:%3/shots/%4")
                 .arg(protocol == Ftp ? QStringLiteral("ftp") : QStringLiteral("sftp"), user)
                 .arg(server->port())
                 .arg(name));

    QCOMPARE(clipboardOfAnotherClient(), QStringLiteral("https://shots.example/") + name);
    const QJsonObject record = notifications.waitFor(QStringLiteral("uploadok"));
    QCOMPARE(record.value(QStringLiteral("summary")).toString(), QStringLiteral("Vistrel"));
    QCOMPARE(
        record.value(QStringLiteral("body")).toString(),
        QStringLiteral("Image uploaded as %1<br><br>Clipboard content:<br><a href=\"https://shots.example/%1\">https://shots.example/%1</a><br>").arg(name));
    // It carries the link, and its button copies it again.
    const QString link = QStringLiteral("https://shots.example/") + name;
    QCOMPARE(NotificationLog::urls(record), QStringList{link});
    QCOMPARE(NotificationLog::buttons(record), QStringList{QStringLiteral("Copy Link")});
    // Another text is put on the clipboard first; otherwise the link from the upload would still
    // be there and the button could not be seen to work.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QTRY_COMPARE(clipboardOfAnotherClient(), QStringLiteral("something else"));
    QVERIFY(NotificationLog::click(record, QStringLiteral("Copy Link")));
    QTRY_COMPARE(clipboardOfAnotherClient(), link);
    // Among the recent captures, with its link and its address without the password.
    const RecentCapture recent = RecentCaptures::self()->entries().value(0);
    QCOMPARE(recent.kind, RecentCapture::Kind::Uploaded);
    QCOMPARE(recent.link, link);
    QCOMPARE(recent.file.toString(),
             QStringLiteral("%1://%2@127.0.0.1:%3/shots/%4")
                 .arg(protocol == Ftp ? QStringLiteral("ftp") : QStringLiteral("sftp"), user)
                 .arg(server->port())
                 .arg(name));
    // An uploaded picture counts as saved.
    QVERIFY(!editor->isImageModified());
    // Closes without a question: a question here would be an unexpected dialog and be reported in
    // cleanup.
    QVERIFY(editor->close());
}

void UploadTest::cancelStopsTheTransfer_data()
{
    QTest::addColumn<int>("protocol");
    QTest::newRow("FTP") << int(Ftp);
    QTest::newRow("SFTP") << int(Sftp);
}

void UploadTest::cancelStopsTheTransfer()
{
    QFETCH(int, protocol);
    ensureKeyring();
    // A large picture through a slow server: Cancel lands while the data flows.
    auto server = startServer(Protocol(protocol), 2000000);
    QVERIFY(server);
    trust(server.get());
    configure(Protocol(protocol), server->port());
    QVERIFY(keepPassword(Protocol(protocol), server->port(), password));
    // The noise takes 3840 × 2160 × 3, about 24.9 million bytes, before encoding, and hardly
    // shrinks. That leaves time to press Cancel while data still flows.
    openEditor(noise(QSize(3840, 2160)));
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("cancelled"));
    const NotificationLog notifications;
    clickUpload();
    // A value above 0 shows that data has already gone out, so Cancel hits a running transfer and
    // not one still connecting.
    QVERIFY(QTest::qWaitFor(
        [this] {
            return progressDialog() && progressDialog()->isVisible() && progressDialog()->progressBar()->value() > 0;
        },
        30000));
    // Guards the test itself: if the transfer were almost over by now, the cancel would prove
    // nothing.
    QVERIFY(progressDialog()->progressBar()->value() < 90);
    QVERIFY(dialogButton(QDialogButtonBox::Cancel)->isVisible());
    QTest::mouseClick(dialogButton(QDialogButtonBox::Cancel), Qt::LeftButton);
    // The short limit is part of the check, as Cancel must end the upload at once and not when the
    // remaining data is through.
    QVERIFY(waitForResult(5000));
    QCOMPARE(logText(), QStringLiteral("Upload canceled"));
    QVERIFY(progressDialog()->isVisible());
    QCOMPARE(notifications.waitFor(QStringLiteral("uploaderror")).value(QStringLiteral("body")).toString(), QStringLiteral("Upload canceled"));
    // The partial file goes; nothing else arrives.
    QVERIFY2(QTest::qWaitFor(
                 [this] {
                     return serverFiles().isEmpty();
                 },
                 10000),
             qPrintable(serverFiles().join(QLatin1Char(' '))));
    QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);
    QVERIFY(!progressDialog()->isVisible());
    // A cancelled upload saved nothing, so the editor must still ask about the picture.
    QVERIFY(closingAsks());
}

void UploadTest::failureIsReported_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("expected");

    // Four failures for each protocol make eight rows, and both protocols must give the same
    // sentences although their transfer workers report errors in different ways.
    for (const int protocol : {int(Ftp), int(Sftp)}) {
        const char *name = protocol == Ftp ? "FTP" : "SFTP";
        // %1 stands for the server's port.
        QTest::addRow("%s server down", name) << protocol << "down"
                                              << "Could not connect to 127.0.0.1 port %1.";
        QTest::addRow("%s wrong password", name) << protocol << "password"
                                                 << "The server refused the user name or password.";
        QTest::addRow("%s missing folder", name) << protocol << "folder"
                                                 << "The folder /missing does not exist on the server.";
        QTest::addRow("%s connection dropped", name) << protocol << "dropped"
                                                     << "The connection to 127.0.0.1 port %1 was lost during the upload.";
    }
}

void UploadTest::failureIsReported()
{
    QFETCH(int, protocol);
    QFETCH(QString, failure);
    QFETCH(QString, expected);
    ensureKeyring();
    const bool dropped = failure == QLatin1String("dropped");
    std::unique_ptr<LoopbackServer> server;
    // Stays in use only for the row with the server down; in the other rows the port of the
    // started server replaces it.
    quint16 port = closedPort();
    if (failure != QLatin1String("down")) {
        // Only the dropped row is throttled and cut off. Its noise picture has about 9 million
        // bytes, so a drop after 2000000 falls well inside the transfer; the small pattern might
        // be through before that.
        server = startServer(Protocol(protocol), dropped ? 3000000 : 0, dropped ? 2000000 : 0);
        QVERIFY(server);
        trust(server.get());
        port = server->port();
    }
    configure(Protocol(protocol), port, failure == QLatin1String("folder") ? QStringLiteral("missing") : remoteFolder);
    // The password is stored in every row, so a prompt can come only from a refused login and not
    // from a missing entry.
    QVERIFY(keepPassword(Protocol(protocol), port, failure == QLatin1String("password") ? QStringLiteral("not the password") : password));
    openEditor(dropped ? noise(QSize(2000, 1500)) : pattern());
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("failed"));
    const NotificationLog notifications;
    PasswordPrompt prompt;
    if (failure == QLatin1String("password")) {
        // The refused login asks once for another password; the user declines.
        expectPasswordPrompt(&prompt, QString());
    }
    clickUpload();
    QVERIFY(waitForResult(60000));
    QVERIFY(progressDialog()->isVisible());
    QVERIFY(dialogButton(QDialogButtonBox::Close)->isVisible());
    // button() gives null for a button the box no longer has, so this says that Cancel was removed
    // and not merely hidden.
    QVERIFY(!dialogButton(QDialogButtonBox::Cancel));
    const QString shownError = logText();
    QVERIFY(!shownError.isEmpty());
    // Only the beginning is compared, which leaves room for further lines with details. Texts
    // without %1 come out of arg() unchanged.
    QVERIFY2(shownError.startsWith(expected.arg(port)), qPrintable(shownError));
    // The address and every line of the error can be read on the screen.
    QCOMPARE(shownWhole("labelText"), QString());
    QCOMPARE(shownWhole("logTextLabel"), QString());
    if (failure == QLatin1String("password")) {
        QCOMPARE(prompt.user, user);
        QVERIFY2(prompt.text.contains(QStringLiteral("refused the password of shooter")), qPrintable(prompt.text));
        QCOMPARE(answerer->seen.size(), 1);
    }
    const QJsonObject record = notifications.waitFor(QStringLiteral("uploaderror"));
    QCOMPARE(record.value(QStringLiteral("summary")).toString(), QStringLiteral("Vistrel"));
    // The same text, escaped for the notification's rich text.
    QTextDocument document;
    // Turned back into plain text for the comparison, which would fail if a special character of
    // the error had gone into the notification unescaped.
    document.setHtml(record.value(QStringLiteral("body")).toString());
    QCOMPARE(document.toPlainText(), shownError);
    // No partial file stays on the server.
    const bool cleared = QTest::qWaitFor(
        [this] {
            return serverFiles().isEmpty();
        },
        10000);
    QVERIFY2(cleared, qPrintable(serverFiles().join(QLatin1Char(' '))));
    // A missing folder must be reported and not be created by the upload.
    QVERIFY(!QDir(root->filePath(QStringLiteral("missing"))).exists());
    QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);
    if (dropped) {
        // The next upload works: the transfer layer does not keep the lost connection.
        editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("again"));
        // The same server has to take the same large picture whole this time, so the test relies
        // on dropAfter cutting off just one transfer.
        clickUpload();
        QVERIFY(waitForResult());
        QVERIFY2(QFile::exists(arrivedPath(QStringLiteral("again.png"))), qPrintable(logText()));
        QVERIFY(!editor->isImageModified());
        // This picture has now been uploaded and counts as saved, so the closing question checked
        // below would not come.
        return;
    }
    // The picture was not saved anywhere: closing still asks.
    QVERIFY(closingAsks());
}

void UploadTest::loginGoesWithTheUserName_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asked");

    QTest::newRow("FTP, nothing stored: asked, with the user filled in") << int(Ftp) << "nothing" << true;
    QTest::newRow("FTP, another server's password stored: asked for its own") << int(Ftp) << "other server" << true;
    QTest::newRow("SFTP by key, nothing stored: no question") << int(Sftp) << "nothing" << false;
}

void UploadTest::loginGoesWithTheUserName()
{
    QFETCH(int, protocol);
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    ensureKeyring();
    // Entries of earlier rows would survive in the shared keyring, and one might match if a port
    // number came up again.
    LoopbackKeyring::clearAll(UploadPasswordStore::serviceName());
    QTemporaryDir keys;
    const QString clientKey = keys.filePath(QStringLiteral("client"));
    if (protocol == Sftp) {
        QVERIFY(LoopbackSftpServer::makeKey(clientKey));
        // With this key in the SSH home the login needs no password, which is why the SFTP row
        // expects no question.
        QVERIFY(sshHome->setClientKey(clientKey));
    }
    // Measured before the server starts, so the checks below also see its first lines and nothing
    // of earlier servers.
    const qint64 logStart = serverLogSize(Protocol(protocol));
    auto server = startServer(Protocol(protocol), 0, 0, QString(), protocol == Sftp ? clientKey + QStringLiteral(".pub") : QString());
    QVERIFY(server);
    trust(server.get());
    configure(Protocol(protocol), server->port());
    if (stored == QLatin1String("other server")) {
        // The right password, kept for the same user on another port: it goes to that server only.
        QVERIFY(keepPassword(Protocol(protocol), quint16(server->port() == 65535 ? 1 : server->port() + 1), password));
    }
    openEditor(pattern());
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("user"));
    PasswordPrompt prompt;
    if (asked) {
        // The last argument ticks the box for keeping the password, which the lookup at the end
        // depends on.
        expectPasswordPrompt(&prompt, password, true);
    }
    clickUpload();
    QVERIFY(waitForResult());
    // Taken back before the checks, as a failing one leaves the function and later SFTP tests
    // would then log in with the key and not with the password.
    sshHome->setClientKey(QString());
    QVERIFY2(QFile::exists(arrivedPath(QStringLiteral("user.png"))), qPrintable(logText()));
    QCOMPARE(answerer->seen.size(), asked ? 1 : 0);

    // The server met the user, never an anonymous login, and no password it did not take.
    const QString log = serverLog(Protocol(protocol), logStart);
    if (protocol == Ftp) {
        // The transfer's login, and the one that asks for the size of the file it stores.
        QVERIFY2(log.contains(QStringLiteral("login of shooter accepted")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("anonymous")), qPrintable(log));
        // Shows that no wrong or foreign password was tried first, which the successful upload
        // alone would not reveal.
        QVERIFY2(!log.contains(QStringLiteral("refused")), qPrintable(log));
    } else {
        QVERIFY2(log.contains(QStringLiteral("accepted the key of shooter")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("refused")), qPrintable(log));
    }
    if (asked) {
        QVERIFY2(prompt.text.contains(QStringLiteral("Enter the password of shooter on 127.0.0.1")), qPrintable(prompt.text));
        QCOMPARE(prompt.user, user);
        QVERIFY(prompt.userReadOnly);
        // Kept as asked, in the entry of this server.
        QVERIFY(prompt.offersKeyring);
        const QString entry = UploadConnection{protocol == Sftp, server->port(), user, QString(), QString()}.entryKey();
        // Polled, because the password may reach the keyring only after the upload has ended.
        QVERIFY(QTest::qWaitFor([&entry] {
            return LoopbackKeyring::lookup(UploadPasswordStore::serviceName(), entry) == password;
        }));
    }
}

void UploadTest::transferLayerNeverAsks_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("SFTP without a password") << int(Sftp) << ""
                                             << "Upload canceled";
    QTest::newRow("FTP with a wrong password, the editor closed afterwards") << int(Ftp) << "not the password"
                                                                             << "The server refused the user name or password.";
}

void UploadTest::transferLayerNeverAsks()
{
    QFETCH(int, protocol);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    ensureKeyring();
    LoopbackKeyring::clearAll(UploadPasswordStore::serviceName());
    // The desktop's own password server, whose login dialogs the transfer layer would show.
    KioPasswordServer passwordServer(logs.filePath(QStringLiteral("kiod.log")));
    QVERIFY(passwordServer.waitUntilReady());
    auto server = startServer(Protocol(protocol));
    QVERIFY(server);
    trust(server.get());
    configure(Protocol(protocol), server->port());
    // An empty value stands for a row in which nothing is stored.
    if (!stored.isEmpty()) {
        QVERIFY(keepPassword(Protocol(protocol), server->port(), stored));
    }
    openEditor(pattern());
    PasswordPrompt prompt;
    // The one question that may come is the upload's own, and it is declined.
    expectPasswordPrompt(&prompt, QString());
    clickUpload();
    // On a timeout the windows of the password server are printed, as one of them would be the
    // likely reason.
    QVERIFY2(waitForResult(), qPrintable(passwordServer.shownWindows().join(QLatin1Char('\n'))));
    QVERIFY2(logText().startsWith(expected), qPrintable(logText()));
    // One question of the upload's own, none of the transfer layer, neither
    // now nor once the partial file's removal and the editor are gone.
    QCOMPARE(answerer->seen.size(), 1);
    QCOMPARE(prompt.user, user);
    QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);
    if (protocol == Ftp) {
        // Deletes the editor in the middle of the test to see that nothing asks afterwards. The
        // QPointer turns null, so cleanup does not delete it again.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor.data();
    }
    // A fixed wait, since a dialog that must not come gives no signal to wait for.
    QTest::qWait(2000);
    QCOMPARE(passwordServer.shownWindows(), QStringList());
    QVERIFY(serverFiles().isEmpty());
}

void UploadTest::lostServerIsToldAndItsPartialFileGoes()
{
    ensureKeyring();
    // Slow enough to be stopped half way: the picture below has about 9 million bytes, and the
    // test waits for only the first 300000.
    auto server = startServer(Ftp, 1000000);
    QVERIFY(server);
    const quint16 port = server->port();
    configure(Ftp, port);
    QVERIFY(keepPassword(Ftp, port, password));
    openEditor(noise(QSize(2000, 1500)));
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("lost"));
    const NotificationLog notifications;
    clickUpload();
    const QString partial = arrivedPath(QStringLiteral("lost.png.part"));
    // Watches the partial file on the disk and not the progress bar, so the server is known to
    // hold data when it goes away.
    QVERIFY(QTest::qWaitFor(
        [&partial] {
            return QFileInfo(partial).size() > 300000;
        },
        30000));
    // The server goes away in the middle of the transfer.
    server->stop();
    QVERIFY(waitForResult());
    QCOMPARE(logText(), QStringLiteral("The connection to 127.0.0.1 port %1 was lost during the upload.").arg(port));
    QTextDocument document;
    document.setHtml(notifications.waitFor(QStringLiteral("uploaderror")).value(QStringLiteral("body")).toString());
    QCOMPARE(document.toPlainText(), logText());
    QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);
    // Nothing could remove it while the server was down.
    QVERIFY(QFile::exists(partial));

    // The server is back: the next upload to it removes what the lost one left.
    server = startServer(Ftp, 0, 0, QString(), QString(), port);
    QVERIFY(server);
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("back"));
    clickUpload();
    QVERIFY(waitForResult());
    QVERIFY2(!progressDialog()->isVisible(), qPrintable(logText()));
    // Waits for exactly one file: back.png has arrived and lost.png.part is gone. The removal may
    // finish after the dialog has closed.
    const bool removed = QTest::qWaitFor([this] {
        return serverFiles() == QStringList{QStringLiteral("back.png")};
    });
    QVERIFY2(removed, qPrintable(serverFiles().join(QLatin1Char(' '))));
}

void UploadTest::unreachableServerIsNamed_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected");

    // %1 stands for the server's port.
    QTest::newRow("FTP server stopped after an upload") << "stopped"
                                                        << "Could not connect to 127.0.0.1 port %1.";
    QTest::newRow("FTP server that takes the connection and never greets") << "silent"
                                                                           << "127.0.0.1 port %1 took the connection but did not answer in 2 seconds.";
}

void UploadTest::unreachableServerIsNamed()
{
    QFETCH(QString, server);
    QFETCH(QString, expected);
    ensureKeyring();
    openEditor(pattern());
    // Accepts connections but writes nothing, so the client waits for a greeting until its timeout
    // ends.
    QTcpServer silent;
    QList<QTcpSocket *> taken;
    // Written in two places because test mode moves the configuration folder for this process
    // only. The workers are processes of their own and look in the ordinary one.
    const QStringList timeoutFiles{QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kioslaverc"),
                                   qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kioslaverc")};
    quint16 port = 0;
    if (server == QLatin1String("stopped")) {
        // Lives only in this block. The server ends with it, after one successful upload and
        // before the one that must fail.
        auto running = startServer(Ftp);
        QVERIFY(running);
        port = running->port();
        configure(Ftp, port);
        QVERIFY(keepPassword(Ftp, port, password));
        editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("before"));
        clickUpload();
        QVERIFY(waitForResult());
        QVERIFY2(QFile::exists(arrivedPath(QStringLiteral("before.png"))), qPrintable(logText()));
        // The transfer layer keeps the worker of that upload, connected.
    } else {
        // The greeting is awaited for the read timeout, shortened for the test.
        for (const QString &file : timeoutFiles) {
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            // Closed at the end of each turn, so both files are on the disk before the
            // configuration is read again.
            QFile settings(file);
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("ReadTimeout=2\n");
        }
        KProtocolManager::reparseConfiguration();
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        connect(&silent, &QTcpServer::newConnection, this, [&silent, &taken] {
            while (QTcpSocket *socket = silent.nextPendingConnection()) {
                taken << socket;
            }
        });
        port = silent.serverPort();
        configure(Ftp, port);
        QVERIFY(keepPassword(Ftp, port, password));
    }
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("unreached"));
    clickUpload();
    QVERIFY(waitForResult());
    // Removed before the checks, so that a failing one cannot leave the short timeout behind for
    // later tests.
    for (const QString &file : timeoutFiles) {
        QFile::remove(file);
    }
    KProtocolManager::reparseConfiguration();
    QVERIFY2(logText().startsWith(expected.arg(port)), qPrintable(logText()));
    if (server == QLatin1String("silent")) {
        // Confirms that the connection was really taken; otherwise the row would be testing a
        // refused one.
        QVERIFY(!taken.isEmpty());
    }
}

void UploadTest::trayMenuOpensWhileTheDialogShows()
{
    auto app = qobject_cast<VistrelApplication *>(qApp);
    QVERIFY(app && app->tray());
    ensureKeyring();
    // Nothing listens there, so the upload fails soon and its dialog stays open for the rest of
    // the test.
    configure(Ftp, closedPort());
    openEditor(pattern());
    clickUpload();
    QVERIFY(waitForResult());
    // The finished upload's dialog stays, modal to the editor.
    QVERIFY(progressDialog()->isVisible());
    QVERIFY(dialogButton(QDialogButtonBox::Close)->isVisible());

    // A right click on the tray icon.
    QProcess trayHost;
    // The kind of tray depends on the session. With a registered watcher the menu is requested
    // over D-Bus, otherwise a real click on the docked icon does it.
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value()) {
        // The tray asks the program for its menu over the bus.
        QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                               QStringLiteral("/StatusNotifierWatcher"),
                               QStringLiteral("org.freedesktop.DBus.Properties"));
        QString item;
        QVERIFY(QTest::qWaitFor([&watcher, &item] {
            const QDBusReply<QDBusVariant> reply =
                watcher.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"));
            const QStringList items = reply.value().variant().toStringList();
            // Polled, as the icon may not be registered yet. The last entry of the list is taken
            // for this program's icon.
            item = items.isEmpty() ? QString() : items.last();
            return !item.isEmpty();
        }));
        // The call is made by a separate process, so this program's event loop stays free to
        // receive it and open the menu. An entry has the form service/path, so
        // ":1.42/StatusNotifierItem" gives the destination ":1.42".
        trayHost.start(QStringLiteral("gdbus"),
                       {QStringLiteral("call"),
                        QStringLiteral("--session"),
                        QStringLiteral("--dest"),
                        item.section(QLatin1Char('/'), 0, 0),
                        QStringLiteral("--object-path"),
                        QStringLiteral("/StatusNotifierItem"),
                        QStringLiteral("--method"),
                        QStringLiteral("org.kde.StatusNotifierItem.ContextMenu"),
                        QStringLiteral("40"),
                        QStringLiteral("40")});
    } else {
        // A tray of the older XEmbed kind: the icon docked in it is a window
        // of this program, which takes the click itself.
        QWidget *docked = nullptr;
        QVERIFY(QTest::qWaitFor([&docked] {
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                // Compared by name, because the class is internal to Qt and has no public header.
                if (window->inherits("QSystemTrayIconSys") && window->isVisible()) {
                    docked = window;
                }
            }
            return docked != nullptr;
        }));
        // Button 3 is the right one. The click goes through the window system and not straight to
        // the widget, so the modal dialog could really block it.
        Xdotool::click(docked->mapToGlobal(docked->rect().center()), 3);
    }
    QMenu *menu = app->tray()->contextMenu();
    QVERIFY(QTest::qWaitFor([menu] {
        return menu->isVisible();
    }));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // On the screen as it draws itself, and it takes a click.
    QString difference;
    // Compares the menu on the screen with the menu as it paints itself, which differ if another
    // window covers it or it was left unpainted.
    QVERIFY2(QTest::qWaitFor([menu, &difference] {
                 const QImage shown = menu->screen()->grabWindow(0, menu->x(), menu->y(), menu->width(), menu->height()).toImage();
                 difference = firstDifference(shown, menu->grab().toImage());
                 return difference.isEmpty();
             }),
             qPrintable(difference));
    // Sent as a real key press, so the menu closes only if it actually has the keyboard.
    Xdotool::key(QStringLiteral("Escape"));
    QVERIFY(QTest::qWaitFor([menu] {
        return !menu->isVisible();
    }));
    // The bus call is given time to return, as destroying a QProcess that still runs would kill
    // it.
    if (trayHost.state() != QProcess::NotRunning) {
        trayHost.waitForFinished(10000);
    }
    QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);
}

void UploadTest::secondUploadReusesTheDialog()
{
    ensureKeyring();
    const quint16 closed = closedPort();
    configure(Ftp, closed);
    QVERIFY(keepPassword(Ftp, closed, password));
    openEditor(pattern());
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("second"));
    clickUpload();
    QVERIFY(waitForResult());
    // A QPointer turns null if the dialog is deleted, so a new dialog that happens to get the same
    // address cannot pass for the first one.
    QPointer<UploadProgressDialog> first = progressDialog();
    QVERIFY(!logText().isEmpty());
    QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);

    // A slow server, so that the dialog is seen at the start of the transfer.
    auto server = startServer(Ftp, 1000000);
    QVERIFY(server);
    configure(Ftp, server->port());
    QVERIFY(keepPassword(Ftp, server->port(), password));
    clickUpload();
    QVERIFY(QTest::qWaitFor([this] {
        return progressDialog() && progressDialog()->isVisible();
    }));
    QCOMPARE(progressDialog(), first.data());
    QCOMPARE(editor->findChildren<UploadProgressDialog *>().size(), 1);
    // The bar, the buttons and the text must all be back in their initial state, although the
    // failed upload left them in its final one.
    QCOMPARE(progressDialog()->progressBar()->value(), 0);
    QVERIFY(dialogButton(QDialogButtonBox::Cancel)->isVisible());
    QVERIFY(!dialogButton(QDialogButtonBox::Close));
    QVERIFY2(!logText().contains(QStringLiteral("refused")), qPrintable(logText()));
    QVERIFY(waitForResult());
    QVERIFY(!progressDialog()->isVisible());
    QVERIFY(QFile::exists(arrivedPath(QStringLiteral("second.png"))));
}

void UploadTest::ftpProgressFollowsWhatTheServerHolds()
{
    ensureKeyring();
    // A picture of a few seconds at this rate, far less than the sockets buffer.
    auto server = startServer(Ftp, 400000);
    QVERIFY(server);
    configure(Ftp, server->port());
    QVERIFY(keepPassword(Ftp, server->port(), password));
    openEditor(noise(QSize(800, 600)));
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("followed"));
    clickUpload();
    QVERIFY(QTest::qWaitFor([this] {
        return progressDialog() && progressDialog()->isVisible();
    }));
    // Each value the bar shows, and the size of the file on the server read after it.
    QList<QPair<int, qint64>> samples;
    const QString partial = arrivedPath(QStringLiteral("followed.png.part"));
    const QString whole = arrivedPath(QStringLiteral("followed.png"));
    // Ends when the dialog hides or offers Close, so a failed upload leaves the loop as well and
    // is caught by the check after it.
    while (progressDialog()->isVisible() && !dialogButton(QDialogButtonBox::Close)) {
        // The order matters: the bar is read first and the file after it. The file only grows, so
        // any delay between the two can only add to the stored size and cannot make a correct bar
        // look too far ahead.
        const int shown = progressDialog()->progressBar()->value();
        // The file carries the .part name until it is complete. If neither name exists yet the
        // size counts as 0, and then only a bar at 0 is accepted.
        const QFileInfo stored(QFile::exists(partial) ? partial : whole);
        samples << qMakePair(shown, stored.exists() ? stored.size() : 0);
        QTest::qWait(20);
    }
    QVERIFY2(QFile::exists(whole), qPrintable(logText()));
    const qint64 total = QFileInfo(whole).size();
    bool between = false;
    for (const auto &sample : std::as_const(samples)) {
        // The bar may lag behind but not run ahead. With 250000 of 1000000 bytes stored the limit
        // is 25, so 25 passes and 26 fails. A bar fed by what was merely sent into the socket
        // buffers would exceed it.
        QVERIFY2(sample.first <= sample.second * 100 / total,
                 qPrintable(QStringLiteral("%1% shown, %2 of %3 bytes stored").arg(sample.first).arg(sample.second).arg(total)));
        // Without a value in between, a bar that jumps from 0 to 100 would satisfy the rule above.
        between = between || (sample.first > 0 && sample.first < 100);
    }
    // It moved while the server received the picture.
    QVERIFY(between);
}

void UploadTest::fileMadeAheadFollowsTheEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("save");

    QTest::newRow("none, uploaded") << "none" << false;
    QTest::newRow("none, saved") << "none" << true;
    QTest::newRow("the box moved by a key, uploaded") << "key" << false;
    QTest::newRow("the box moved by a key, saved") << "key" << true;
    QTest::newRow("the box undone") << "undo" << false;
    QTest::newRow("a text typed, not yet ended") << "typing" << false;
    QTest::newRow("JPEG chosen") << "jpeg" << false;
}

void UploadTest::fileMadeAheadFollowsTheEdits()
{
    QFETCH(QString, edit);
    QFETCH(bool, save);
    ensureKeyring();
    auto server = startServer(Ftp);
    QVERIFY(server);
    configure(Ftp, server->port());
    QVERIFY(keepPassword(Ftp, server->port(), password));
    QTemporaryDir saved;
    // Save then writes straight into the temporary folder and opens no file dialog.
    Settings::self()->setDontAskSaveLocation(true);
    Settings::self()->setDefaultSaveLocationUrl(saved.path());

    // Does not use openEditor, which draws the box itself; here the signal spy has to be in place
    // before the box is drawn.
    editor = new SnapshotPreview(QPixmap::fromImage(pattern()));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("ahead"));
    auto canvas = editor->findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
    QSignalSpy prepared(editor->findChild<PreparedImageFile *>(), &PreparedImageFile::prepared);
    draw(QStringLiteral("boxBtn"), QPointF(30, 30), QPointF(150, 110));
    // The box reaches from (30, 30) to (150, 110), so this point lies on its left edge and the
    // click selects it.
    InputDriver::forScene(canvas).click(QPointF(30, 70));
    // From here on a finished file exists. Each edit below has to make it stale, or the upload
    // would deliver the old picture.
    QVERIFY(prepared.wait(10000));
    // Made while the box stays selected, its handles on the screen.
    QCOMPARE(canvas->scene()->selectedItems().size(), 1);
    QTest::qWait(100);
    // Kept to prove at the end that the selection was visible on the screen and still did not get
    // into the file.
    const QImage shownWhileSelected = shownPicture();

    QString name = QStringLiteral("ahead.png");
    if (edit == QLatin1String("key")) {
        QTest::keyClick(canvas, Qt::Key_Right);
    } else if (edit == QLatin1String("undo")) {
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    } else if (edit == QLatin1String("typing")) {
        // Typed and ended, the text is in the file made ahead; what is typed into it afterwards is not yet.
        draw(QStringLiteral("textBtn"), QPointF(170, 120), QPointF(300, 200));
        QTest::keyClicks(canvas, QStringLiteral("ty"));
        // The right click ends the typing, and the wait after it makes sure a new file with "ty"
        // in it is ready before more is typed.
        InputDriver::forScene(canvas).click(QPointF(310, 20), Qt::RightButton);
        QVERIFY(prepared.wait(10000));
        QGraphicsTextItem *text = nullptr;
        const auto items = canvas->scene()->items();
        for (QGraphicsItem *item : items) {
            if (auto found = dynamic_cast<QGraphicsTextItem *>(item)) {
                text = found;
            }
        }
        QVERIFY(text);
        InputDriver::forScene(canvas).click(text->sceneBoundingRect().center());
        QTest::keyClicks(canvas, QStringLiteral("ped"));
        // The text is still being edited when Upload or Save is pressed, so its last letters have
        // not been through a finished edit.
        QVERIFY(text->hasFocus());
    } else if (edit == QLatin1String("jpeg")) {
        editor->findChild<QComboBox *>(QStringLiteral("formatCmbBox"))->setCurrentText(QStringLiteral("jpg"));
        name = QStringLiteral("ahead.jpg");
    }
    QString arrived;
    if (save) {
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("saveBtn")), Qt::LeftButton);
        arrived = saved.filePath(name);
    } else {
        clickUpload();
        QVERIFY(waitForResult());
        QVERIFY2(!progressDialog()->isVisible(), qPrintable(logText()));
        arrived = arrivedPath(name);
    }
    // Looked up directly after the click in the rows that save, so Save has to have written the
    // file when the click returns.
    QVERIFY(QFile::exists(arrived));

    // What the editor shows now, without selection or cursor, with every edit
    // (under a compositing window manager a frame or more later).
    if (edit == QLatin1String("jpeg")) {
        QVERIFY(readFile(arrived) == encoded(editor->getFinalPixmap().toImage(), "jpeg"));
    } else {
        QTRY_COMPARE(shownPicture(), QImage(arrived).convertToFormat(QImage::Format_RGB32));
    }
    QTest::qWait(100);
    const QImage shown = shownPicture();
    if (edit == QLatin1String("undo")) {
        // With its only annotation undone, the picture must be the original again to the last
        // pixel.
        QCOMPARE(shown, pattern());
    } else if (edit == QLatin1String("none")) {
        QVERIFY(shownWhileSelected != shown);
    }
    // Saving and uploading both have to mark the picture as unmodified, including an edit made
    // after the file was prepared.
    QVERIFY(!editor->isImageModified());
}

void UploadTest::sftpHostKey_data()
{
    QTest::addColumn<QString>("known");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("uploaded");
    QTest::addColumn<QString>("error");

    QTest::newRow("a known key is accepted without a question") << "same"
                                                                << "" << true << "";
    QTest::newRow("an unknown key confirmed by the user") << "none"
                                                          << "Connect Anyway" << true << "";
    QTest::newRow("an unknown key declined") << "none"
                                             << "No" << false << "could not be verified";
    QTest::newRow("a changed key always fails") << "other"
                                                << "" << false << "has changed";
}

void UploadTest::sftpHostKey()
{
    QFETCH(QString, known);
    QFETCH(QString, answer);
    QFETCH(bool, uploaded);
    QFETCH(QString, error);
    ensureKeyring();
    auto server = startServer(Sftp);
    QVERIFY(server);
    auto sftp = static_cast<LoopbackSftpServer *>(server.get());
    // Stays empty for the rows with an unknown key; setKnownHosts then makes sure no entry of an
    // earlier test is left.
    QByteArray knownHosts;
    if (known == QLatin1String("same")) {
        knownHosts = sftp->knownHostsLine();
    } else if (known == QLatin1String("other")) {
        // The same host and port with another key.
        QTemporaryDir keys;
        const QString otherKey = keys.filePath(QStringLiteral("other"));
        QVERIFY(LoopbackSftpServer::makeKey(otherKey));
        QFile otherPublic(otherKey + QStringLiteral(".pub"));
        QVERIFY(otherPublic.open(QIODevice::ReadOnly));
        const QList<QByteArray> fields = otherPublic.readAll().trimmed().split(' ');
        // A line in the format of known_hosts, which puts the host in brackets when a port
        // follows. Of the public key only the type and the key itself are used; the comment after
        // them is left out.
        knownHosts = "[127.0.0.1]:" + QByteArray::number(server->port()) + ' ' + fields.at(0) + ' ' + fields.at(1) + '\n';
    }
    QVERIFY(sshHome->setKnownHosts(knownHosts));
    configure(Sftp, server->port());
    QVERIFY(keepPassword(Sftp, server->port(), password));
    openEditor(pattern());
    editor->findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("keyed"));

    QString question;
    // Rows without an answer expect no question, so one that came would be reported by cleanup.
    // For the changed key this means that the user is not even offered to go on.
    if (!answer.isEmpty()) {
        answerer->expect([&question, answer](QWidget *dialog) {
            question = ModalDialogAnswerer::describe(dialog);
            ModalDialogAnswerer::clickButton(dialog, answer);
        });
    }
    clickUpload();
    QVERIFY(waitForResult());
    QCOMPARE(QFile::exists(arrivedPath(QStringLiteral("keyed.png"))), uploaded);
    if (!answer.isEmpty()) {
        QVERIFY(answerer->allAnswered());
        // Asked as a question about a server met for the first time, not as a failure.
        QVERIFY2(question.startsWith(QStringLiteral("Unknown Server Key | ")), qPrintable(question));
        // The fingerprint the user confirms is the server's.
        QProcess fingerprint;
        fingerprint.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-f"), sftp->hostKeyFile() + QStringLiteral(".pub")});
        QVERIFY(fingerprint.waitForFinished(10000));
        // ssh-keygen -l prints the key length, the fingerprint and then the comment, separated by
        // spaces, so the fingerprint is at index 1. It comes from the server's key file and thus
        // independently of what the dialog claims.
        const QByteArray sha = fingerprint.readAllStandardOutput().split(' ').value(1);
        QVERIFY(sha.startsWith("SHA256:"));
        QVERIFY2(question.contains(QString::fromLatin1(sha)), qPrintable(question));
    }
    if (uploaded) {
        QVERIFY(!progressDialog()->isVisible());
        // Confirmed once, the key is known from now on.
        QVERIFY(sshHome->knownHosts().contains(sftp->knownHostsLine().split(' ').value(2).trimmed()));
    } else {
        QVERIFY2(logText().contains(error), qPrintable(logText()));
        QVERIFY(serverFiles().isEmpty());
        if (known == QLatin1String("other")) {
            // A changed key must not replace the known one, so the file has to be the same byte
            // for byte.
            QCOMPARE(sshHome->knownHosts(), knownHosts);
        }
        QTest::mouseClick(dialogButton(QDialogButtonBox::Close), Qt::LeftButton);
        QVERIFY(closingAsks());
    }
}

int main(int argc, char **argv)
{
    // Turns on the debug output of the program and of the transfer layer, because the search for
    // the password in cleanup can find only what was logged. Set before the application starts, so
    // that early messages are included.
    QLoggingCategory::setFilterRules(QStringLiteral("vistrel.*=true\nkf.kio.*=true\nkf.kio.core.copyjob=false"));
    // The application object answers the editor's request for the settings dialog.
    return runInApplication<UploadTest>(argc, argv);
}

#include "uploadtest.moc"
