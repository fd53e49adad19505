// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefilename.h"

#include <QDateTime>

namespace ImageFileName
{
QString screenFilename(const QDateTime &when)
{
    return QLatin1String("screen_") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

QString sanitized(const QString &name)
{
    // The dot is replaced too: the extension always comes from the format chooser.
    static const QString forbidden = QStringLiteral("/\\?%*:|\"<>.");
    // Blanks around a name only hide it in a file list.
    QString result = name.trimmed();
    for (QChar &c : result) {
        // Control characters (a pasted newline or tab) and line breaks have
        // no place in a name shown in a file list.
        const QChar::Category category = c.category();
        if (forbidden.contains(c) || category == QChar::Other_Control || category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            c = QLatin1Char('_');
        }
    }
    return result;
}

QString formatOfSuffix(const QString &suffix)
{
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("png")) {
        return QStringLiteral("png");
    }
    if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg") || lower == QLatin1String("jpe")) {
        return QStringLiteral("jpg");
    }
    return QString();
}
}
