// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "savelocation.h"

#include <KLocalizedString>

namespace SaveLocation
{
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

QString savedNotificationText(const QUrl &directory)
{
    return i18n("Image saved successfully into %1", displayText(directory));
}
}
