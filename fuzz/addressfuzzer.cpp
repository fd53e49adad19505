// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The addresses the editor writes to, built from what the user typed into
// the settings and the name line: the upload's (type, server, port, folder,
// user name) with the password, and the save folder's, for the name typed.
// They are the fields of the input, the password last: no field, no
// password. Each address must name the folder, the file and the login that
// were typed, also once it has gone through its text (as it reaches the
// transfer's worker), and the texts made from it must not show the password.

#include "imagefilename.h"
#include "inputfields.h"
#include "savelocation.h"
#include "uploaddestination.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
bool hasNoncharacter(const QString &text)
{
    const auto characters = text.toUcs4();
    return std::any_of(characters.cbegin(), characters.cend(), [](uint character) {
        return QChar::isNonCharacter(character);
    });
}

// The same address once written out and read back.
void checkRoundTrip(const InputFields &input, const QUrl &url)
{
    // The zone of a link-local IPv6 address names an interface of this
    // machine; one of characters no interface name holds reaches no server.
    // Noncharacters, which no name on a server holds, are read back as
    // replacement characters.
    if (url.host().contains(QLatin1Char('%')) || hasNoncharacter(url.toString())) {
        return;
    }
    const QUrl reread(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!reread.isValid()) {
        input.fail("its text is not a valid address", url.toString());
    }
    const auto differs = [&](const char *part, const QString &read, const QString &built) {
        if (read != built) {
            input.fail(part, QStringLiteral("%1 (read back: %2)").arg(built, read));
        }
    };
    differs("its text names another scheme", reread.scheme(), url.scheme());
    differs("its text names another server", reread.host(), url.host());
    differs("its text names another port", QString::number(reread.port()), QString::number(url.port()));
    differs("its text names another path", reread.path(QUrl::FullyDecoded), url.path(QUrl::FullyDecoded));
    differs("its text names another user", reread.userName(QUrl::FullyDecoded), url.userName(QUrl::FullyDecoded));
    differs("its text names another password", reread.password(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded));
}

void checkUpload(const InputFields &input, const QString &fileName)
{
    UploadDestination::Connection connection;
    connection.type = input.at(0) == QLatin1String("0") ? 0 : 1;
    connection.server = input.at(1);
    connection.port = input.at(2).toUInt();
    connection.directory = input.at(3);
    connection.username = input.at(4);
    connection.password = input.count() > 7 ? input.at(7) : QString();
    const QUrl url = UploadDestination::fileUrl(connection, fileName);

    if (url.scheme() != (connection.type == 0 ? QLatin1String("ftp") : QLatin1String("sftp"))) {
        input.fail("another scheme than the type", url.toString());
    }
    QString folder = connection.directory;
    if (!folder.startsWith(QLatin1Char('/'))) {
        folder.prepend(QLatin1Char('/'));
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    if (url.path(QUrl::FullyDecoded) != folder + fileName) {
        input.fail("another folder or file than was typed", url.toString());
    }
    if (url.fileName(QUrl::FullyDecoded) != fileName) {
        input.fail("another file name than the editor's", url.toString());
    }
    if (!url.isValid()) {
        return;
    }
    if (!url.userName().isEmpty() && url.userName(QUrl::FullyDecoded) != connection.username) {
        input.fail("another user than was typed", url.toString());
    }
    if (!url.password().isEmpty() && url.password(QUrl::FullyDecoded) != connection.password) {
        input.fail("another password than was typed", url.toString());
    }
    checkRoundTrip(input, url);

    // The transfer layer quotes the address whole in its messages.
    if (url.password().isEmpty()) {
        return;
    }
    for (const QUrl::FormattingOptions format : {QUrl::FormattingOptions(QUrl::PrettyDecoded), QUrl::FormattingOptions(QUrl::FullyEncoded)}) {
        const QString message =
            QStringLiteral("Could not write to %1: the folder %2 is full").arg(url.toString(format), url.adjusted(QUrl::RemoveFilename).toString(format));
        const QString shown = UploadDestination::withoutPassword(message, url);
        for (const QString &password : {url.password(QUrl::FullyDecoded), url.password(QUrl::FullyEncoded), url.password(QUrl::PrettyDecoded)}) {
            if (shown.contains(QLatin1Char(':') + password + QLatin1Char('@'))) {
                input.fail("a message shows the password", url.toString());
            }
        }
    }
}

void checkSave(const InputFields &input, const QString &fileName)
{
    const QString setting = input.at(5);
    const QUrl folder = SaveLocation::urlFromSetting(setting);
    // A plain path, where any slashes it starts with stand for one.
    if (setting.startsWith(QLatin1Char('/'))) {
        QString path = setting;
        while (path.startsWith(QLatin1String("//"))) {
            path.remove(0, 1);
        }
        if (!folder.isLocalFile() || folder.toLocalFile() != path) {
            input.fail("a folder path from the settings became another place", folder.toString());
        }
    }
    if (!folder.isValid()) {
        return;
    }
    const QUrl file = SaveLocation::fileInDirectory(folder, fileName);
    if (file.fileName(QUrl::FullyDecoded) != fileName) {
        input.fail("another file name than the editor's", file.toString());
    }
    if (file.scheme() != folder.scheme() || file.host() != folder.host() || file.port() != folder.port() || file.userInfo() != folder.userInfo()) {
        input.fail("the file is on another server than its folder", file.toString());
    }
    QString folderPath = folder.path(QUrl::FullyDecoded);
    if (!folderPath.endsWith(QLatin1Char('/'))) {
        folderPath += QLatin1Char('/');
    }
    if (file.path(QUrl::FullyDecoded) != folderPath + fileName) {
        input.fail("the file is not in its folder", file.toString());
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const InputFields input(data, size);
    // The name the editor gives the file, from its name line.
    const QString name = ImageFileName::sanitized(input.at(6));
    const QString fileName = (name.isEmpty() ? QStringLiteral("screen_20260101-000000") : name) + QStringLiteral(".png");
    checkUpload(input, fileName);
    checkSave(input, fileName);
    return 0;
}
