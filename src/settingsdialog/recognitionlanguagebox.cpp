// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recognitionlanguagebox.h"

#include "recognitionlanguages.h"

#include <KLanguageName>
#include <KLocalizedString>

namespace
{
// Fills the box with one entry for the desktop's languages, followed by one for each installed
// language. The shown name is only a label: the code kept as the entry's data is what language()
// returns and setLanguage() searches for, so translated names never reach the setting.
QString languageName(const QString &code)
{
    const QString locale = RecognitionLanguages::localeName(code);
    const QString name = locale.isEmpty() ? QString() : KLanguageName::nameForCode(locale);
    // A code without a known name is shown bare; one named German with the code deu reads "German
    // (deu)".
    return name.isEmpty() ? code : i18nc("@item:inlistbox language name and the recognition engine's code", "%1 (%2)", name, code);
}
}

RecognitionLanguageBox::RecognitionLanguageBox(const QString &dataFolder, QWidget *parent)
    : QComboBox(parent)
{
    const QStringList installed = RecognitionLanguages::installed(dataFolder);
    const QStringList desktop = RecognitionLanguages::chosen(QString(), installed, RecognitionLanguages::desktopLanguages());
    QStringList names;
    for (const QString &code : desktop) {
        names.append(languageName(code));
    }
    addItem(desktop.isEmpty() ? i18nc("@item:inlistbox", "The desktop's language")
                              : i18nc("@item:inlistbox %1 is a list of languages",
                                      "The desktop's language: %1",
                                      names.join(i18nc("@item:inlistbox separator of languages", ", "))),
            QString());
    for (const QString &code : installed) {
        addItem(languageName(code), code);
    }
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        Q_EMIT languageChanged(language());
    });
}

QString RecognitionLanguageBox::language() const
{
    return currentData().toString();
}

void RecognitionLanguageBox::setLanguage(const QString &code)
{
    int index = findData(code);
    if (index < 0) {
        // Adding the unknown code as data lets language() return it unchanged, so saving does not
        // lose it. With three entries it becomes index 3, and a later call with the same code
        // finds it there.
        addItem(i18nc("@item:inlistbox %1 is a language code", "%1 (not installed)", code), code);
        index = count() - 1;
    }
    setCurrentIndex(index);
}
