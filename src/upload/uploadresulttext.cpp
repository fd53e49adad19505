// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadresulttext.h"

#include <KLocalizedString>

#include <QUrl>

namespace UploadResultText
{
QString clipboardText(const QString &contents, const QString &fileName)
{
    // Works on a copy because replace() edits in place; a "%filename" inside the inserted name is
    // not expanded again.
    QString text = contents;
    return text.replace(QStringLiteral("%filename"), fileName, Qt::CaseSensitive);
}

bool isWebLink(const QString &text)
{
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

QString notificationText(const QString &fileName, const QString &clipboardContent)
{
    QString text = i18n("Image uploaded as %1", fileName.toHtmlEscaped());
    if (clipboardContent.isEmpty()) {
        return text;
    }
    const QString shown = clipboardContent.toHtmlEscaped();
    // Tests the raw text, since escaping would turn "&" into "&amp;". The two-argument arg() fills
    // both markers in one pass; chained calls would take the "%2" of a "%2F" in the address for a
    // marker.
    const QString wrapped = isWebLink(clipboardContent)
        ? QStringLiteral("<a href=\"%1\">%2</a>").arg(QUrl(clipboardContent).toString(QUrl::FullyEncoded).toHtmlEscaped(), shown)
        : QStringLiteral("<em>%1</em>").arg(shown);
    text += i18n("<br><br>Clipboard content:<br>%1<br>", wrapped);
    return text;
}

QString link(const QString &clipboardContent, const QUrl &file)
{
    return clipboardContent.isEmpty() ? file.toDisplayString(QUrl::RemovePassword | QUrl::PreferLocalFile) : clipboardContent;
}

QString errorNotificationText(const QString &message)
{
    // Escaping comes first, or the inserted <br> tags would show as literal text.
    return message.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}
}
