// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QMetaType>
#include <QString>

/// What a text recognition came to.
class TextRecognitionResult
{
public:
    enum class Outcome {
        Text,
        NoText,
        /// No language's data file is installed: package() names what to install.
        NoLanguageData,
        /// The engine did not start with the data files there.
        EngineFailed,
        Cancelled,
    };

    static TextRecognitionResult text(const QString &text);
    static TextRecognitionResult failure(Outcome outcome, const QString &detail = QString());

    Outcome outcome() const;
    /// The plain text read, for Text.
    QString text() const;
    /// The first line of the text.
    QString firstLine() const;
    /// The package for NoLanguageData, the languages for EngineFailed.
    QString detail() const;
    /// What the user is told when there is no text to show: "No text found", or which package to install.
    QString message() const;

private:
    Outcome result = Outcome::NoText;
    QString recognised;
    QString detailText;
};

Q_DECLARE_METATYPE(TextRecognitionResult)
