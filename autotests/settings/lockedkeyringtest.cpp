// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A keyring that runs but stores nothing (locked, or its "create a default
// keyring" prompt cancelled): the settings page says so in plain words and
// keeps the password typed for this run, and the upload uses it without
// asking. A process of its own: the keyring library keeps its first
// connection to the service.

#include "aboutdata.h"
#include "applicationtestmain.h"
#include "loopbackftpserver.h"
#include "loopbackkeyring.h"
#include "modaldialoganswerer.h"
#include "settings.h"
#include "shownwindows.h"
#include "snapshotpreview.h"
#include "testfiles.h"
#include "testsettings.h"
#include "uploadconnection.h"
#include "uploadpasswordstore.h"
#include "uploadprogressdialog.h"
#include "vistrelapplication.h"
#include "vistrelsettingsdialog.h"

#include <KLineEdit>
#include <KLocalizedString>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
const QString user = QStringLiteral("shooter");
const QString password = QStringLiteral("typed on the page");
}

class LockedKeyringTest : public QObject
{
    Q_OBJECT

public:
    explicit LockedKeyringTest(VistrelApplication *app)
        : app(app)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void passwordTypedOnThePageIsUsed();

private:
    VistrelApplication *app;
    QTemporaryDir logs;
    QTemporaryDir root;
};

void LockedKeyringTest::initTestCase()
{
    QVERIFY(logs.isValid() && root.isValid());
    QVERIFY2(!LoopbackKeyring::isRunning(), "the session must start without a keyring");
}

void LockedKeyringTest::passwordTypedOnThePageIsUsed()
{
    LoopbackKeyring keyring(logs.filePath(QStringLiteral("keyring.log")), LoopbackKeyring::State::Locked);
    QVERIFY(keyring.waitUntilReady());
    LoopbackFtpServer::Options options;
    options.user = user;
    options.password = password;
    const QString serverLog = logs.filePath(QStringLiteral("ftp.log"));
    LoopbackFtpServer server(root.path(), options, serverLog);
    QVERIFY(server.waitUntilReady());
    const UploadConnection connection{false, server.port(), user, QString(), QString()};
    connection.store();

    // The password typed on the settings page, and OK.
    ModalDialogAnswerer answerer;
    app->slotConfigVistrel(QStringLiteral("FtpUploadSettingsPage"));
    const QList<VistrelSettingsDialog *> shown = ShownWindows::all<VistrelSettingsDialog>();
    QVERIFY(!shown.isEmpty());
    QPointer<VistrelSettingsDialog> dialog = shown.last();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto field = dialog->findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"));
    QVERIFY(QTest::qWaitFor([field] {
        return field->isEnabled();
    }));
    field->setFocus();
    QTest::keyClicks(field, password);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply), Qt::LeftButton);
    auto status = dialog->findChild<QLabel *>(QStringLiteral("passwordStatusLabel"));
    QVERIFY(QTest::qWaitFor([status] {
        return status->isVisible();
    }));
    // Said plainly: what the keyring did, and what Vistrel does instead.
    QVERIFY2(status->text().startsWith(QStringLiteral("The keyring did not store the password: it is locked or refused access.")), qPrintable(status->text()));
    QVERIFY2(!status->text().contains(QStringLiteral("/org/freedesktop")), qPrintable(status->text()));
    QVERIFY2(!status->text().contains(QStringLiteral("No keyring is available")), qPrintable(status->text()));
    // The password typed stays in the field.
    QVERIFY(field->isEnabled());
    QCOMPARE(field->text(), password);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!readFile(TestSettings::configPath()).contains(password.toUtf8()));

    // The first upload uses it and asks nothing.
    SnapshotPreview editor(QPixmap::fromImage(QImage(QSize(120, 90), QImage::Format_RGB32)));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.findChild<KLineEdit *>(QStringLiteral("filenameLineEdit"))->setText(QStringLiteral("kept"));
    answerer.leaveAlone(QStringLiteral("uploadProgressDialog"));
    QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("uploadBtn")), Qt::LeftButton);
    const QString arrived = root.filePath(QStringLiteral("kept.png"));
    QVERIFY(QTest::qWaitFor(
        [&arrived] {
            return QFile::exists(arrived);
        },
        20000));
    QVERIFY2(answerer.seen.isEmpty(), qPrintable(answerer.seen.join(QLatin1Char('\n'))));
    QVERIFY(readFile(serverLog).contains("login of shooter accepted"));
    QVERIFY(QTest::qWaitFor([&editor] {
        auto progress = editor.findChild<UploadProgressDialog *>();
        return progress && !progress->isVisible();
    }));
}

int main(int argc, char **argv)
{
    return runInApplication<LockedKeyringTest>(argc, argv);
}

#include "lockedkeyringtest.moc"
