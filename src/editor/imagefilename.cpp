// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefilename.h"

#include <QDateTime>

namespace
{
QString cutToLongestName(QString name)
{
    int bytes = 0;
    for (int i = 0; i < name.size(); ++i) {
        // A character beyond the basic plane takes two code units and four bytes.
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const ushort unit = name.at(i).unicode();
        const int length = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + length > ImageFileName::longestName) {
            // Blanks the cut leaves at the end only hide it in a file list.
            return name.left(i).trimmed();
        }
        bytes += length;
        i += pair ? 1 : 0;
    }
    return name;
}
}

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
    return cutToLongestName(result);
}
}
