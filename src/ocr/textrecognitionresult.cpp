// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "textrecognitionresult.h"

#include <KLocalizedString>

// Carries how a recognition ended. text() and failure() each start from a default result and fill
// only their own fields, and message() later turns the outcome and its detail into a sentence for
// the user.
TextRecognitionResult TextRecognitionResult::text(const QString &text)
{
    TextRecognitionResult result;
    // Text of nothing but white space counts as NoText, yet it is stored untrimmed, so text() can
    // return blanks.
    result.result = text.trimmed().isEmpty() ? Outcome::NoText : Outcome::Text;
    result.recognised = text;
    return result;
}

TextRecognitionResult TextRecognitionResult::failure(Outcome outcome, const QString &detail)
{
    TextRecognitionResult result;
    result.result = outcome;
    result.detailText = detail;
    return result;
}

TextRecognitionResult::Outcome TextRecognitionResult::outcome() const
{
    return result;
}

QString TextRecognitionResult::text() const
{
    return recognised;
}

QString TextRecognitionResult::firstLine() const
{
    // Trimming first skips leading blank lines: "\n Total\n12" gives "Total". An empty text gives
    // an empty line.
    return recognised.trimmed().section(QLatin1Char('\n'), 0, 0);
}

QString TextRecognitionResult::detail() const
{
    return detailText;
}

QString TextRecognitionResult::message() const
{
    switch (result) {
    case Outcome::Text:
        return QString();
    case Outcome::NoText:
        return i18n("No text found");
    case Outcome::NoLanguageData:
        return i18nc("@info %1 is a package name", "Text recognition needs the language data of Tesseract: install the package %1.", detailText);
    case Outcome::EngineFailed:
        return i18nc("@info %1 is a list of language codes", "Text recognition could not start with the language data installed for %1.", detailText);
    case Outcome::Cancelled:
        return i18n("Text recognition was cancelled.");
    }
    return QString();
}
