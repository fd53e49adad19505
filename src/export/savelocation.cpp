// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "savelocation.h"

#include <KLocalizedString>

#include <QDir>

namespace SaveLocation
{
QString reasonText(QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    return reason.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QUrl urlFromSetting(const QString &text)
{
    // A plain path names a local folder whatever characters it holds; the
    // slashes it may start with beyond the first would be read as the start
    // of a server's name.
    if (text.startsWith(QLatin1Char('/'))) {
        int slashes = 1;
        while (slashes < text.size() && text.at(slashes) == QLatin1Char('/')) {
            ++slashes;
        }
        return QUrl::fromLocalFile(text.mid(slashes - 1));
    }
    return QUrl(text);
}

QUrl fileInDirectory(const QUrl &directory, const QString &name)
{
    QUrl file = directory;
    QString path = directory.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    file.setPath(path + name);
    return file;
}

QString displayText(const QUrl &url)
{
    return url.toDisplayString(QUrl::PreferLocalFile).toHtmlEscaped();
}

QString unableToSaveText(const QUrl &file, const QString &reason)
{
    return i18n("Vistrel was unable to save the image to<br>%1<br><i>Reason: <b>%2</b>.</i>", displayText(file), reasonText(reason));
}

QString savedNotificationText(const QUrl &file)
{
    return i18n("Image saved successfully as %1", displayText(file));
}

QUrl defaultFolder(const QString &text, QString *problem)
{
    const QUrl directory = urlFromSetting(text);
    // A path that is not absolute (~/shots) names no folder: the file
    // would land relative to wherever the program was started, or fail in
    // the network layer with a malformed address.
    const bool relative = directory.isValid() && (directory.isRelative() || (directory.isLocalFile() && !QDir::isAbsolutePath(directory.toLocalFile())));
    if (directory.isValid() && !relative) {
        return directory;
    }
    const QString reason = relative ? i18n("The default folder setting is not a valid folder: it must be an absolute path or a URL") : directory.errorString();
    *problem = directory.isEmpty() ? i18n("No location has been choosen, check your settings.")
                                   : i18n("Choosen location is invalid: <br>%1<br><i>Reason: <b>%2</b>.</i>", text.toHtmlEscaped(), reasonText(reason));
    return QUrl();
}
}
