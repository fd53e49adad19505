// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The destination of an upload and the texts its result leaves: the URL the
// connection settings make, error texts without the password, the
// clipboard text and the notification's rich text.

#include "uploaddestination.h"
#include "uploadresulttext.h"

#include <QTest>

Q_DECLARE_METATYPE(UploadDestination::Connection)

class UploadTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void destinationUrl_data()
    {
        QTest::addColumn<UploadDestination::Connection>("connection");
        QTest::addColumn<QString>("url");

        UploadDestination::Connection ftp;
        ftp.server = QStringLiteral("shots.example");
        ftp.port = 21;
        ftp.directory = QStringLiteral("/");
        QTest::newRow("the root folder gives one slash") << ftp << "ftp://shots.example:21/a.png";

        UploadDestination::Connection sftp = ftp;
        sftp.type = 1;
        sftp.port = 22;
        sftp.directory = QStringLiteral("/shots");
        QTest::newRow("SFTP into /shots") << sftp << "sftp://shots.example:22/shots/a.png";

        UploadDestination::Connection slashed = sftp;
        slashed.directory = QStringLiteral("shots/");
        QTest::newRow("a folder without its leading slash") << slashed << "sftp://shots.example:22/shots/a.png";

        UploadDestination::Connection login = ftp;
        login.username = QStringLiteral("me");
        login.password = QStringLiteral("p@ss w:rd");
        QTest::newRow("user and password in the URL") << login << "ftp://me:p%40ss%20w:rd@shots.example:21/a.png";

        UploadDestination::Connection noPassword = ftp;
        noPassword.username = QStringLiteral("me");
        // A login by key, or one the server is asked a password for, needs the user.
        QTest::newRow("a null password keeps the user") << noPassword << "ftp://me@shots.example:21/a.png";

        UploadDestination::Connection anonymous = login;
        anonymous.username = QString();
        QTest::newRow("no user leaves out the password too") << anonymous << "ftp://shots.example:21/a.png";

        UploadDestination::Connection emptyPassword = login;
        emptyPassword.password = QLatin1String("");
        QTest::newRow("an empty password is still given") << emptyPassword << "ftp://me:@shots.example:21/a.png";
    }

    void destinationUrl()
    {
        QFETCH(UploadDestination::Connection, connection);
        QFETCH(QString, url);
        QCOMPARE(UploadDestination::fileUrl(connection, QStringLiteral("a.png")).toString(QUrl::FullyEncoded), url);
        QCOMPARE(UploadDestination::fileUrl(connection, QStringLiteral("a.png")).fileName(), QStringLiteral("a.png"));
    }

    void configuredConnection_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<uint>("port");
        QTest::addColumn<bool>("configured");
        QTest::newRow("the defaults: no server") << "" << 21u << false;
        QTest::newRow("a server on port 0") << "shots.example" << 0u << false;
        QTest::newRow("a server and a port") << "shots.example" << 2121u << true;
    }

    void configuredConnection()
    {
        QFETCH(QString, server);
        QFETCH(uint, port);
        QFETCH(bool, configured);
        UploadDestination::Connection connection;
        connection.server = server;
        connection.port = port;
        QCOMPARE(UploadDestination::isConfigured(connection), configured);
    }

    void errorTextsLoseThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "hunter22";
        QTest::newRow("characters the URL encodes") << "p@ss w:rd/?#%";
    }

    void errorTextsLoseThePassword()
    {
        QFETCH(QString, password);
        UploadDestination::Connection connection;
        connection.type = 1;
        connection.server = QStringLiteral("127.0.0.1");
        connection.port = 2222;
        connection.directory = QStringLiteral("/shots");
        connection.username = QStringLiteral("me");
        connection.password = password;
        const QUrl url = UploadDestination::fileUrl(connection, QStringLiteral("a.png"));
        // The forms the transfer layer's workers quote the URL in.
        const QStringList texts{
            QStringLiteral("Could not write to %1.").arg(url.toString()),
            QStringLiteral("Could not write to %1.").arg(url.toString(QUrl::FullyEncoded)),
            QStringLiteral("Could not enter folder %1.").arg(url.adjusted(QUrl::RemoveFilename).toString()),
            QStringLiteral("sftp://me:%1@127.0.0.1:2222/other").arg(password),
        };
        for (const QString &text : texts) {
            const QString cleaned = UploadDestination::withoutPassword(text, url);
            QVERIFY2(!cleaned.contains(password), qPrintable(cleaned));
            QVERIFY2(!cleaned.contains(url.password(QUrl::FullyEncoded)), qPrintable(cleaned));
            QVERIFY2(cleaned.contains(QStringLiteral("me@127.0.0.1")), qPrintable(cleaned));
        }
    }

    void clipboardTextNamesTheFile()
    {
        QCOMPARE(UploadResultText::clipboardText(QStringLiteral("https://x.example/%filename and %filename, not %FILENAME"), QStringLiteral("a.png")),
                 QStringLiteral("https://x.example/a.png and a.png, not %FILENAME"));
    }

    void notificationText_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("text");

        QTest::newRow("no clipboard text") << "a.png"
                                           << ""
                                           << "Image uploaded as a.png";
        QTest::newRow("a file name that looks like markup is escaped") << "<b>a</b> & b.png"
                                                                       << ""
                                                                       << "Image uploaded as &lt;b&gt;a&lt;/b&gt; &amp; b.png";
        QTest::newRow("http becomes a link")
            << "a.png"
            << "http://x.example/a.png"
            << "Image uploaded as a.png<br><br>Clipboard content:<br><a href=\"http://x.example/a.png\">http://x.example/a.png</a><br>";
        QTest::newRow("https too, whatever its case")
            << "a.png"
            << "HTTPS://x.example/a.png"
            << "Image uploaded as a.png<br><br>Clipboard content:<br><a href=\"https://x.example/a.png\">HTTPS://x.example/a.png</a><br>";
        QTest::newRow("other text in italics, escaped")
            << "a.png"
            << "<img src=x> & [b]a.png[/b]"
            << "Image uploaded as a.png<br><br>Clipboard content:<br><em>&lt;img src=x&gt; &amp; [b]a.png[/b]</em><br>";
        QTest::newRow("an address with markup is shown, not linked")
            << "a.png"
            << "http://x.example/\"><b>a</b>"
            << "Image uploaded as a.png<br><br>Clipboard content:<br><em>http://x.example/&quot;&gt;&lt;b&gt;a&lt;/b&gt;</em><br>";
        QTest::newRow("javascript is no link") << "a.png"
                                               << "javascript:alert(1)"
                                               << "Image uploaded as a.png<br><br>Clipboard content:<br><em>javascript:alert(1)</em><br>";
    }

    void notificationText()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, content);
        QFETCH(QString, text);
        QCOMPARE(UploadResultText::notificationText(fileName, content), text);
    }

    void linkIsTheClipboardTextOrTheAddress_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QUrl>("file");
        QTest::addColumn<QString>("link");
        QTest::newRow("the clipboard text") << "https://shots.example/a.png" << QUrl(QStringLiteral("sftp://me@127.0.0.1:2222/shots/a.png"))
                                            << "https://shots.example/a.png";
        QTest::newRow("without one, the address without its password")
            << "" << QUrl(QStringLiteral("ftp://me:secret@127.0.0.1:2121/shots/a.png")) << "ftp://me@127.0.0.1:2121/shots/a.png";
    }

    void linkIsTheClipboardTextOrTheAddress()
    {
        QFETCH(QString, content);
        QFETCH(QUrl, file);
        QFETCH(QString, link);
        QCOMPARE(UploadResultText::link(content, file), link);
    }

    void errorNotificationIsEscaped()
    {
        QCOMPARE(UploadResultText::errorNotificationText(QStringLiteral("Could not write <a.png>\nThe server said: \"550\"")),
                 QStringLiteral("Could not write &lt;a.png&gt;<br>The server said: &quot;550&quot;"));
    }
};

QTEST_GUILESS_MAIN(UploadTextsTest)

#include "uploadtextstest.moc"
