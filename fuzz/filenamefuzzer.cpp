// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// What the user types or pastes into the editor's name line, as UTF-8 and
// as UTF-16 (which may hold unpaired surrogates), through the name it
// becomes: a single plain file name with room for its extension.

#include "imagefilename.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void fail(const char *property, const QString &typed, const QString &name)
{
    std::fprintf(stderr, "%s: \"%s\" became \"%s\"\n", property, qPrintable(typed), qPrintable(name));
    std::abort();
}

void check(const QString &typed)
{
    const QString name = ImageFileName::sanitized(typed);
    if (name.isEmpty()) {
        // Blanks, and the byte order marks a name may start with, are nothing to see.
        QString seen = typed.trimmed();
        while (seen.startsWith(QChar(0xfeff))) {
            seen = seen.mid(1).trimmed();
        }
        if (!seen.isEmpty()) {
            fail("a name that is not only blanks was dropped", typed, name);
        }
        return;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.')) {
            fail("a separator or a dot stayed", typed, name);
        }
        if (c.category() == QChar::Other_Control) {
            fail("a control character stayed", typed, name);
        }
    }
    if (name != name.trimmed()) {
        fail("blanks around the name stayed", typed, name);
    }
    const QByteArray file = (name + QStringLiteral(".jpeg.part")).toUtf8();
    if (file.size() > 255) {
        fail("longer than a file name with its extension and .part can be", typed, name);
    }
    // What the file system and addresses spell in UTF-8 comes back as it
    // was: no character split by the cut, no lone half of a pair, no noncharacter.
    if (QString::fromUtf8(file.constData(), file.size()) != name + QStringLiteral(".jpeg.part")) {
        fail("a name without its UTF-8 spelling", typed, name);
    }
    for (int i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        if (QChar::isNonCharacter(pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode())) {
            fail("a noncharacter stayed", typed, name);
        }
        i += pair ? 1 : 0;
    }
    // What is left of the typed text stays as it was typed, up to the cut.
    if (name.size() > typed.trimmed().size()) {
        fail("a longer name than was typed", typed, name);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    QString units(int(size / sizeof(QChar)), Qt::Uninitialized);
    std::memcpy(units.data(), data, size_t(units.size()) * sizeof(QChar));
    check(units);
    return 0;
}
