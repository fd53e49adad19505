// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagefilename.h"

#include <QDateTime>

namespace
{
/// @p name with what has no UTF-8 spelling (a lone half of a surrogate pair)
/// or is no character for a file name (a noncharacter) replaced by '_', and
/// cut to the longest name at a character's boundary.
QString encodableAndShortEnough(QString name)
{
    // A byte order mark that starts a name is invisible, and UTF-8 readers
    // drop it from the name they read back.
    constexpr QChar byteOrderMark(0xfeff);
    while (name.startsWith(byteOrderMark)) {
        name = name.mid(1).trimmed();
    }
    int bytes = 0;
    for (int i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        if ((!pair && name.at(i).isSurrogate()) || QChar::isNonCharacter(character)) {
            name.replace(i, pair ? 2 : 1, QLatin1Char('_'));
        }
        const ushort unit = name.at(i).unicode();
        const bool stillPair = pair && name.at(i).isHighSurrogate();
        // A character beyond the basic plane takes two code units and four bytes.
        const int length = stillPair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + length > ImageFileName::longestName) {
            // Blanks the cut leaves at the end only hide it in a file list.
            return name.left(i).trimmed();
        }
        bytes += length;
        i += stillPair ? 1 : 0;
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
        // Control characters (a pasted newline or tab) and line breaks have
        // no place in a name shown in a file list.
        const QChar::Category category = c.category();
        if (forbidden.contains(c) || category == QChar::Other_Control || category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            c = QLatin1Char('_');
        }
    }
    return encodableAndShortEnough(result);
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
