// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The rich texts of the editor's notifications, made from outside text: the
// clipboard text of the settings with the uploaded file's name, an upload's
// error message, a save folder of the settings: the fields of the input.
// Read as the notification server reads it, each text holds only the markup
// the program puts there (line breaks, emphasis, a link to an http or https
// address) and shows the outside text exactly as it was.

#include "inputfields.h"
#include "savelocation.h"
#include "uploadresulttext.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
/// Reverses the escaping of text and attribute values; fails on any other use of '&'.
QString unescaped(const InputFields &input, const QString &escaped, const QString &text)
{
    static const QList<QPair<QString, QChar>> entities{
        {QStringLiteral("&lt;"), QLatin1Char('<')},
        {QStringLiteral("&gt;"), QLatin1Char('>')},
        {QStringLiteral("&amp;"), QLatin1Char('&')},
        {QStringLiteral("&quot;"), QLatin1Char('"')},
    };
    QString plain;
    for (int i = 0; i < escaped.size(); ++i) {
        if (escaped.at(i) != QLatin1Char('&')) {
            plain += escaped.at(i);
            continue;
        }
        bool known = false;
        for (const auto &[entity, character] : entities) {
            if (QStringView(escaped).mid(i).startsWith(entity)) {
                plain += character;
                i += entity.size() - 1;
                known = true;
                break;
            }
        }
        if (!known) {
            input.fail("an ampersand that starts no entity", text);
        }
    }
    return plain;
}

/// What the reader of @p text sees, its line breaks as new lines; fails on
/// any markup but the program's. The targets of its links go to @p links.
QString shownText(const InputFields &input, const QString &text, QStringList *links = nullptr)
{
    QString shown;
    int i = 0;
    while (i < text.size()) {
        const int tag = text.indexOf(QLatin1Char('<'), i);
        const QString plain = text.mid(i, tag < 0 ? -1 : tag - i);
        if (plain.contains(QLatin1Char('>'))) {
            input.fail("a tag's end without its start", text);
        }
        shown += unescaped(input, plain, text);
        if (tag < 0) {
            break;
        }
        const int end = text.indexOf(QLatin1Char('>'), tag);
        if (end < 0) {
            input.fail("a tag without its end", text);
        }
        const QString markup = text.mid(tag, end - tag + 1);
        static const QString linkStart = QStringLiteral("<a href=\"");
        if (markup == QLatin1String("<br>")) {
            shown += QLatin1Char('\n');
        } else if (markup == QLatin1String("<em>") || markup == QLatin1String("</em>") || markup == QLatin1String("</a>")) {
        } else if (markup.startsWith(linkStart) && markup.endsWith(QLatin1String("\">"))) {
            const QString target = markup.mid(linkStart.size(), markup.size() - linkStart.size() - 2);
            if (target.contains(QLatin1Char('"')) || target.contains(QLatin1Char('<'))) {
                input.fail("a link target that ends early", text);
            }
            if (links) {
                *links << unescaped(input, target, text);
            }
        } else {
            input.fail("markup the program does not write", text);
        }
        i = end + 1;
    }
    return shown;
}

void checkUploaded(const InputFields &input)
{
    const QString contents = UploadResultText::clipboardText(input.at(0), input.at(1));
    const QString text = UploadResultText::notificationText(input.at(1), contents);
    QStringList links;
    const QString shown = shownText(input, text, &links);
    const QString uploaded = QStringLiteral("Image uploaded as ") + input.at(1);
    const QString expected = contents.isEmpty() ? uploaded : uploaded + QStringLiteral("\n\nClipboard content:\n%1\n").arg(contents);
    if (shown != expected) {
        input.fail("the clipboard text is not shown as it is", text);
    }
    if (links.size() > 1 || (links.size() == 1) != UploadResultText::isWebLink(contents)) {
        input.fail("a link that is not the clipboard's web address", text);
    }
    for (const QString &link : std::as_const(links)) {
        const QUrl target(link, QUrl::StrictMode);
        if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")) || target.host().isEmpty()) {
            input.fail("a link to something else than a web address", text);
        }
    }
}

void checkFailed(const InputFields &input)
{
    const QString message = input.at(2);
    const QString text = UploadResultText::errorNotificationText(message);
    if (shownText(input, text) != message) {
        input.fail("the error message is not shown as it is", text);
    }
}

void checkSaved(const InputFields &input)
{
    const QUrl file = SaveLocation::fileInDirectory(SaveLocation::urlFromSetting(input.at(3)), input.at(1));
    const QString text = SaveLocation::savedNotificationText(file);
    if (shownText(input, text) != QStringLiteral("Image saved successfully as ") + file.toDisplayString(QUrl::PreferLocalFile)) {
        input.fail("the file is not shown as it is", text);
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
    checkUploaded(input);
    checkFailed(input);
    checkSaved(input);
    return 0;
}
