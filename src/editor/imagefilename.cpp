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
        if (forbidden.contains(c)) {
            c = QLatin1Char('_');
        }
    }
    return result;
}
}
