// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recognitionlanguages.h"

#include "tesseractengine.h"

#include <tesseract/baseapi.h>

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace
{
// Translates between the desktop's locale names and the engine's language codes, finds which codes
// have a data file, and picks the ones to read with. One constant table serves both directions:
// codeOf goes from locale to code, localeName from code back to locale. The usual path is
// dataFolder and installed for what is there, desktopLanguages through codeForLocale for what is
// wanted, and chosen to bring the two lists together with the setting. The one result kept between
// calls is the engine's own folder.
struct Language {
    const char *locale;
    const char *code;
};

// ISO 639-1 codes, and the few locale names with a script of their own, to
// the engine's codes of the languages it has data for. Where two locales give
// one code the first is the code's locale.
constexpr Language languages[] = {
    {"af", "afr"},        {"am", "amh"},
    {"ar", "ara"},        {"as", "asm"},
    {"az", "aze"},        {"az@cyrillic", "aze_cyrl"},
    {"be", "bel"},        {"bg", "bul"},
    {"bn", "ben"},        {"bo", "bod"},
    {"br", "bre"},        {"bs", "bos"},
    {"ca", "cat"},        {"ceb", "ceb"},
    {"chr", "chr"},       {"co", "cos"},
    {"cs", "ces"},        {"cy", "cym"},
    {"da", "dan"},        {"de", "deu"},
    {"dv", "div"},        {"dz", "dzo"},
    {"el", "ell"},        {"en", "eng"},
    {"eo", "epo"},        {"es", "spa"},
    {"et", "est"},        {"eu", "eus"},
    {"fa", "fas"},        {"fi", "fin"},
    {"fil", "fil"},       {"fo", "fao"},
    {"fr", "fra"},        {"fy", "fry"},
    {"ga", "gle"},        {"gd", "gla"},
    {"gl", "glg"},        {"gu", "guj"},
    {"he", "heb"},        {"hi", "hin"},
    {"hr", "hrv"},        {"ht", "hat"},
    {"hu", "hun"},        {"hy", "hye"},
    {"id", "ind"},        {"is", "isl"},
    {"it", "ita"},        {"iu", "iku"},
    {"ja", "jpn"},        {"jv", "jav"},
    {"ka", "kat"},        {"kk", "kaz"},
    {"km", "khm"},        {"kn", "kan"},
    {"ko", "kor"},        {"ku", "kmr"},
    {"ky", "kir"},        {"la", "lat"},
    {"lb", "ltz"},        {"lo", "lao"},
    {"lt", "lit"},        {"lv", "lav"},
    {"mi", "mri"},        {"mk", "mkd"},
    {"ml", "mal"},        {"mn", "mon"},
    {"mr", "mar"},        {"ms", "msa"},
    {"mt", "mlt"},        {"my", "mya"},
    {"nb", "nor"},        {"ne", "nep"},
    {"nl", "nld"},        {"nn", "nor"},
    {"no", "nor"},        {"oc", "oci"},
    {"or", "ori"},        {"pa", "pan"},
    {"pl", "pol"},        {"ps", "pus"},
    {"pt", "por"},        {"qu", "que"},
    {"ro", "ron"},        {"ru", "rus"},
    {"sa", "san"},        {"sd", "snd"},
    {"si", "sin"},        {"sk", "slk"},
    {"sl", "slv"},        {"sq", "sqi"},
    {"sr", "srp"},        {"sr@latin", "srp_latn"},
    {"su", "sun"},        {"sv", "swe"},
    {"sw", "swa"},        {"ta", "tam"},
    {"te", "tel"},        {"tg", "tgk"},
    {"th", "tha"},        {"ti", "tir"},
    {"to", "ton"},        {"tr", "tur"},
    {"tt", "tat"},        {"ug", "uig"},
    {"uk", "ukr"},        {"ur", "urd"},
    {"uz", "uzb"},        {"uz@cyrillic", "uzb_cyrl"},
    {"vi", "vie"},        {"yi", "yid"},
    {"yo", "yor"},        {"zh_CN", "chi_sim"},
    {"zh_TW", "chi_tra"},
};

const QString english = QStringLiteral("eng");

// Matches the whole name, case included, so callers bring it into the table's form first: "zh_CN"
// is found, "zh_cn" is not. An empty result means the table has no such locale.
QString codeOf(const QString &locale)
{
    const auto found = std::find_if(std::cbegin(languages), std::cend(languages), [&locale](const Language &language) {
        return locale == QLatin1String(language.locale);
    });
    return found == std::cend(languages) ? QString() : QString::fromLatin1(found->code);
}

QString engineDataFolder()
{
    // The engine names the folder it was built to read even when it finds no
    // language there; asking it quietly loads nothing.
    const std::unique_ptr<tesseract::TessBaseAPI> engine = TesseractEngine::create();
    // Only the path this leaves behind is wanted, so the result of the call is not looked at.
    engine->Init(nullptr, "\x01");
    return QString::fromLocal8Bit(engine->GetDatapath());
}
}

namespace RecognitionLanguages
{
QString dataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) {
        return prefix;
    }
    // Making an engine just to learn its folder is done once for the process. The environment
    // variable above is read anew on each call and wins whenever it is not empty.
    static const QString folder = engineDataFolder();
    return folder;
}

QStringList installed(const QString &folder)
{
    QStringList codes;
    // A folder that does not exist gives an empty list, and subfolders are not searched. The order
    // by name matters to chosen, which falls back on the first entry.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        const QString code = file.chopped(int(qstrlen(".traineddata")));
        if (code != QLatin1String("osd") && code != QLatin1String("equ")) {
            codes.append(code);
        }
    }
    return codes;
}

QString codeForLocale(const QString &name)
{
    // "de_DE.UTF-8@euro", "pt-BR", "sr@latin", "zh_Hant_TW"
    QString locale = name;
    // Brings "pt-BR" and "pt_BR" to one form, so that the splitting below has one separator to
    // deal with.
    locale.replace(QLatin1Char('-'), QLatin1Char('_'));
    const int dot = locale.indexOf(QLatin1Char('.'));
    QString modifier;
    const int at = locale.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        // The modifier keeps its "@", as the table's keys have it.
        modifier = locale.mid(at);
        locale.truncate(at);
    }
    // A dot after the "@" belongs to the modifier and starts no encoding. "de_DE.UTF-8@euro" has
    // come down to "de_DE.UTF_8" by now and is cut to "de_DE" here.
    if (dot >= 0 && (at < 0 || dot < at)) {
        locale.truncate(dot);
    }
    const QString language = locale.section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("zh")) {
        // The script decides, where the locale names none the region does.
        const QLocale::Script script = QLocale(locale).script();
        return codeOf(script == QLocale::TraditionalHanScript ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN"));
    }
    const QString script = locale.section(QLatin1Char('_'), 1, 1);
    if (modifier == QLatin1String("@latin") || script == QLatin1String("Latn")) {
        modifier = QStringLiteral("@latin");
    } else if (modifier == QLatin1String("@cyrillic") || script == QLatin1String("Cyrl")) {
        modifier = QStringLiteral("@cyrillic");
    }
    // "sr_RS@latin" and "sr-Latn-RS" both look for "sr@latin" and get "srp_latn". A modifier the
    // table has no entry for, as in "de@euro", falls back to the bare language and gives "deu".
    const QString withScript = codeOf(language + modifier);
    return withScript.isEmpty() ? codeOf(language) : withScript;
}

QStringList desktopLanguages()
{
    QStringList codes;
    const QStringList names = QLocale::system().uiLanguages();
    for (const QString &name : names) {
        const QString code = codeForLocale(name);
        // The system may list one language in several forms, such as "de-DE" and "de". The first
        // one sets the code's place, which keeps the order of preference.
        if (!code.isEmpty() && !codes.contains(code)) {
            codes.append(code);
        }
    }
    return codes;
}

QStringList chosen(const QString &setting, const QStringList &installed, const QStringList &desktop)
{
    if (installed.isEmpty()) {
        return {};
    }
    // An installed setting is used alone, without English beside it. One that is not installed is
    // passed over, and the desktop's languages decide.
    if (!setting.isEmpty() && installed.contains(setting)) {
        return {setting};
    }
    QStringList languages;
    for (const QString &code : desktop) {
        // With "deu" and "eng" installed and a desktop of "deu" and "fra", this keeps "deu", and
        // English joins it below.
        if (installed.contains(code) && !languages.contains(code)) {
            languages.append(code);
        }
    }
    // Screen text is English often enough whatever the desktop's language.
    if (installed.contains(english) && !languages.contains(english)) {
        languages.append(english);
    }
    // At least one language is installed, as the first check made sure, so first() has an entry to
    // give.
    if (languages.isEmpty()) {
        languages.append(installed.first());
    }
    return languages;
}

QString package(const QString &code)
{
    // Debian package names have neither capitals nor underscores, so "uzb_cyrl" becomes
    // "tesseract-ocr-uzb-cyrl".
    return QStringLiteral("tesseract-ocr-") + code.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString suggestedPackage(const QStringList &desktop)
{
    return package(desktop.isEmpty() ? english : desktop.first());
}

QString localeName(const QString &code)
{
    // "nor" stands in the table under "nb", "nn" and "no". The search stops at "nb", so the order
    // of the entries decides the answer.
    const auto found = std::find_if(std::cbegin(languages), std::cend(languages), [&code](const Language &language) {
        return code == QLatin1String(language.code);
    });
    return found == std::cend(languages) ? QString() : QString::fromLatin1(found->locale);
}
}
